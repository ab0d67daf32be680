#pragma once
// On the main camera: places the camera object (and itself) at the player's
// body with a little smoothing, at the stance height the walker chooses,
// with the head bob, the strafe and lean roll, and the landing dip. A tap of
// "Toggle Camera" swaps to an orbit behind the body, which zooms, turns
// freely while the button is held, and is pulled in before geometry.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"
#include "framework/update_order.h"

namespace game {

class AimLink;
class FPSRigidBodyWalker;
class SmoothMouseLook;
class CamAndWeapAnims;
class InputControl;

class CameraControl : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CameraControl";
  // After the body's posture and the look for this frame.
  static constexpr int kExecutionOrder = game::update_order::kCamera;
  static void Reflect(engine::TypeBuilder<CameraControl>& t);

  engine::Ref<engine::GameObject> playerObj;
  float camSmoothSpeed = 0.075f;  // smoothing time of the body follow, s
  float returnSpeedAmt = 4;       // rate at which the roll returns to level
  float landTime = 0.35f;
  float landAmt = 1;
  float walkStrafeRoll = 1;
  float sprintStrafeRoll = 2;

  float lerpSpeedAmt = 0.075f;
  float landValue = 0;
  bool landState = false;
  double landStartTime = -1;
  float gunDown = 0;
  double movingTime = -1;  // the last teleport
  engine::Vector3 targetPos{1, 1, 1}, tempLerpPos{1, 1, 1}, camPos{0, 0, 0};
  float dampOrg = 0;
  // The orbit's height by posture: up while crouched and moving, down prone
  // and while aiming in the water (a share of `offsetAmt.y`), eased.
  float stancePos = 0, stancePosAmt = 0;
  engine::Vector3 CameraAnglesAnim{0, 0, 0};
  bool constantLooking = false;
  // The view is under a water surface (set by the water volumes): the roll
  // returns to level at the aim component's slower swimming rate.
  bool viewUnderwater = false;

  // ---- the orbit view ----
  bool allowThirdPerson = true;
  bool allowFirstPerson = true;
  bool thirdPersonActive = false;
  engine::Vector2 offset{0, 0};  // right and up of the orbit centre
  engine::Vector2 offsetAmt{0, 0};
  float minZoom = 1.45f, maxZoom = 10;
  float zoomDistance = 0, previousZoomDist = 0;
  bool zoomState = false;
  float verticalMin = -25, verticalMax = 85;
  float vertical = 0, horizontal = 0;
  float sphereSizeTpCol = 0.3f;
  float rayTestPadding = -0.5f;
  float fpZoomHeadHeight = 1.27f;
  float tpModeSwitchZoomDist = 0.65f;
  float smoothedDistance = 0, targetDistance = 0, currentDistance = 0;
  engine::Vector3 direction{0, 0, -1};
  engine::Quaternion camRotation{1, 0, 0, 0};
  engine::Vector3 targetPos2{0, 0, 0};
  bool tpState = false;
  double tpPressTime = -16;
  bool tpPressState = true;
  bool rotating = false;   // free orbit while the toggle is held
  bool tpSwitching = false;
  bool tpScopeState = false;
  int clipMask = engine::kAllLayers;

  // How much nearer than `zoomDistance` the orbit must come along
  // `direction` from `centre` to stay out of geometry: 0 when the way is
  // clear (or blocked only by "Usable" or "NoHitMark" objects).
  float AdjustLineOfSight(const engine::Vector3& centre, const engine::Vector3& dir) const;

  void Start() override;
  void Update() override;

 private:
  void LandingDip(float dt, double now);
  void ToggleThirdPerson(double now, float dt, bool aiming);
  void ScopedWeaponSwitch(double now, bool aiming);
  void FirstPersonRoll(float dt);
  void ThirdPerson(double now, float dt, float sdt, bool aiming);
  void EnterThirdPerson(double now);
  void LeaveThirdPerson();

  AimLink* Aim();
  FPSRigidBodyWalker* walker_ = nullptr;
  AimLink* aim_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  CamAndWeapAnims* anims_ = nullptr;
  InputControl* input_ = nullptr;
  engine::Transform* camObj_ = nullptr;
  engine::Transform* normalParent_ = nullptr;
  engine::Vector3 dampVelocity_{0, 0, 0};
  float dampVel_ = 0;
  float distanceVelocity_ = 0;
};

}  // namespace game
