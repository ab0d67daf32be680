#pragma once
// On the player object: places the weapon in hand relative to the camera for
// hip fire, the sights, sprinting, crouching and lying prone; blends the main
// and weapon cameras' field of view; scales the look while aiming; plays the
// sights sounds; picks the head-bob state and its strengths. After each frame
// it also rolls the weapon model (block and back-stab roll, sway and strafe).
// Whether the player aims is the vitals' decision (`FPSPlayer::zoomed`); this
// component only reacts to it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "framework/update_order.h"
#include "player/weapon_links.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
}  // namespace engine

namespace game {

class CamAndWeapAnims;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class SmoothMouseLook;
class WeaponBehavior;
class WeaponPivot;

enum class zoomType { hold = 0, toggle = 1, both = 2 };

class Ironsights : public engine::Component, public AimLink {
 public:
  static constexpr const char* kTypeName = "Ironsights";
  // After the body, the look, the camera, the sway and the pivot have run
  // (their state of this frame is read); its after-frame roll comes last.
  static constexpr int kExecutionOrder = game::update_order::kWeaponRoll;
  static void Reflect(engine::TypeBuilder<Ironsights>& t);

  // ---- scene ----
  engine::Ref<engine::GameObject> playerObj, weaponObj, CameraObj, WeapCameraObj;
  engine::Ref<engine::Transform> pivot;  // the point the weapon tilts about
  std::shared_ptr<const engine::AudioClip> sightsUpSnd, sightsDownSnd;
  float defaultFov = 75;
  float sprintFov = 85;
  float weaponCamFovDiff = 20;
  float FovSmoothSpeed = 0.15f;
  engine::Vector2 walkPositionBob{1, 1}, sprintPositionBob{1, 1}, crouchPositionBob{1, 1}, pronePositionBob{1, 1},
      zoomPositionBob{1, 1};
  engine::Vector3 walkAngleBob{1, 1, 1}, sprintAngleBob{1, 1, 1}, crouchAngleBob{1, 1, 1}, proneAngleBob{1, 1, 1},
      zoomAngleBob{1, 1, 1};
  float walkBobSpeed = 1, sprintBobSpeed = 1, crouchBobSpeed = 1, proneBobSpeed = 1, zoomBobSpeed = 1,
        zoomBobSpeedCrouch = 1;
  float swimBobSpeedFactor = 0.6f;
  float gunup = 0.015f;

  // ---- the current weapon, set by the inventory on each switch ----
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  engine::Ref<engine::GameObject> gunObj;

  // ---- working state ----
  float nextFov = 75, newFov = 75, dampFOV = 0;
  bool zoomSfxState = true;  // the next sights sound is the raise sound
  bool sightsPose = false;   // the sights (or block, or back-stab) pose applied this frame
  engine::Vector3 nextPos{0, 0, 0}, newPos{0, 0, 0}, dampVel{0, 0, 0};
  float zPosRecNext = 0, zPosRec = 0, recZDamp = 0;
  engine::Vector3 tempGunPos{0, 0, 0};
  float yDampSpeed = 0.18f, yDampSpeedAmt = 0.18f, zDampSpeed = 0.1f;
  float swimBobSpeedAmt = 1;
  float moveInputAmt = 0, moveInputSpeed = 0;
  engine::Vector3 weapPositionBobAmt{1, 1, 1}, weapAngleBobAmt{1, 1, 1};
  float strafeSideAmt = 0;
  float horizontalGunPosAmt = -0.02f, sprintXPositionAmt = 0, gunRunUp = 1;
  float bobMove = 0, sideMove = 0;
  float switchMove = 0;  // weapon-switch drop, written by the inventory
  float climbMove = 0;   // ladder drop, written by the weapon
  float jumpmove = 0;
  float idleX = 0, idleY = 0;
  float pivotAmt = 0, dampVel2 = 0, rotateAmtNeutral = 0;

  // The weapon in hand: the one the inventory set, else the inventory's
  // current one, else (no inventory) the first active weapon under the holder.
  WeaponBehavior* currentWeapon() const;
  // The inventory on the holder, if there is one.
  InventoryLink* inventory() const;

  // The bob animator's three exclusive states.
  void PlaySprintingAnim();
  void PlayIdleAnim();
  void PlayWalkingAnim();
  void PlayJumpAnim() override;
  void PlayLandAnim() override;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void SetBobState(const char* state);
  void StancePose(WeaponBehavior& w, const HeldWeaponState& held, bool zoomed, float sdt, double now);
  bool SightsAllowed(const WeaponBehavior& w, const HeldWeaponState& held, double now) const;
  engine::Vector3 HipPosition(const WeaponBehavior& w) const;
  void BlendBob(const engine::Vector2& camPos, const engine::Vector3& camAngle, const engine::Vector3& weapPos,
                const engine::Vector3& weapAngle, float camRate, float sdt);
  void HipPose(WeaponBehavior& w, bool zoomed, bool gun, float sdt);
  void SightsPose(WeaponBehavior& w, bool backstab, bool gun, float sdt);
  void PlaySightsSound(bool up);
  void Roll(WeaponBehavior& w, const HeldWeaponState& held, float dt, float sdt, double now);
  void TraceAim(const WeaponBehavior& w);

  FPSPlayer* player_ = nullptr;
  FPSRigidBodyWalker* walker_ = nullptr;
  InputControl* input_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  CamAndWeapAnims* anims_ = nullptr;
  engine::Animator* bobAnimator_ = nullptr;
  CameraControl* cameraControl_ = nullptr;
  engine::Camera* mainCam_ = nullptr;
  engine::Camera* weapCam_ = nullptr;
  engine::AudioSource* aSource_ = nullptr;
  WeaponPivot* pivot_ = nullptr;
  const char* bobState_ = nullptr;
  bool tracedSights_ = false;
  float tracedFov_ = -1;
  const WeaponBehavior* tracedWeapon_ = nullptr;
};

}  // namespace game
