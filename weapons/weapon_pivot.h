#pragma once
// Between the weapon holder and the weapons: carries the jump and landing
// motion of the weapon (its animator's "WeaponJump" and "WeaponLand" clips
// drive `animOffsetTarg`) and dead-zone aiming, in which the look input turns
// the weapon across the screen (within the weapon's dead-zone limits) before
// the view turns. The yaw is applied here; the pitch goes into the aim
// component's tilt (`dzPitch`), which owns the pivot's pitch.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/weapon_links.h"

namespace engine {
class Animator;
}

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class SmoothMouseLook;
class GunSway;
class Ironsights;

class WeaponPivot : public engine::Component, public PivotLink {
 public:
  static constexpr const char* kTypeName = "WeaponPivot";
  static void Reflect(engine::TypeBuilder<WeaponPivot>& t);

  // ---- scene ----
  // deadzoneLooking, deadzoneZooming and swayLeadingMode are inherited (read by the vitals).
  bool noDeadzoneAiming = false;
  bool swayLeadingFollowCrosshair = true;
  float verticalSpeed = 1, horizontalSpeed = 1;
  float swayAmount = 1;
  float neutralSpeed = 0.2f;
  float animSpeed = 1;
  float maxFreeAimFOV = 15;

  // ---- working state ----
  bool wasDeadzoneZooming = false;
  // Animated offsets: x tilts the weapon, y adds to the gun angles, z to its roll.
  engine::Vector3 animOffsetTarg{0, 0, 0};
  float x = 0, y = 0, sumX = 0, sumY = 0, xTarg = 0, yTarg = 0;
  bool dzSprintState = false, dzProneState = false, dzClimbState = false, dzAimState = false, dzZoomState = false;
  engine::Animator* PivotAnimatorComponent = nullptr;

  // The weapon's turn inside the dead zone, relative to the holder: yaw
  // `sumX` (to the right) then pitch `sumY` (up). Identity when centred.
  engine::Quaternion aimOffset() const;
  bool offCentre() const { return sumX != 0 || sumY != 0; }
  // The dead-zone pitch as the aim component's tilt counts it (down positive).
  float dzPitch() const { return -sumY; }

  void PlayJumpAnim();
  void PlayLandAnim();
  void ToggleDeadzoneZooming();
  void ToggleSwayLeadingMode() { swayLeadingMode = !swayLeadingMode; }

  void Start() override;
  void Update() override;

 private:
  // Step 1: the toggle key. Step 2: suspensions and their return.
  void ToggleAndSuspend(double now, bool zoomed);
  // Step 3: with dead-zone zooming, the mode follows the sights. True when dead-zone aiming is on this frame.
  bool ZoomFlags(bool zoomed);
  // Step 4: centred (or leading the view in sway-leading mode).
  void Centre(bool zoomed, float dt);
  // Step 5: the look input turns the weapon, then the view past the limits.
  void TurnInDeadZone();
  void ApplyYaw();

  FPSRigidBodyWalker* walker_ = nullptr;
  InputControl* input_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  GunSway* sway_ = nullptr;
  Ironsights* aim_ = nullptr;
  engine::Ref<FPSPlayer> vitals_;
  float xVel_ = 0, yVel_ = 0;
  bool dzActive_ = false;  // dead-zone aiming was on last frame
};

}  // namespace game
