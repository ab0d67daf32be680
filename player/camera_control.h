#pragma once
// On the main camera: places the camera object (and itself) at the player's
// body with a little smoothing, at the stance height the walker chooses,
// with the head bob, the strafe and lean roll, and the landing dip.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/update_order.h"
#include "engine/math/types.h"

namespace game {

class FPSRigidBodyWalker;
class SmoothMouseLook;
class CamAndWeapAnims;

class CameraControl : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CameraControl";
  // After the body's posture and the look for this frame.
  static constexpr int kExecutionOrder = engine::update_order::kInput + 2;
  static void Reflect(engine::TypeBuilder<CameraControl>& t);

  engine::Ref<engine::GameObject> playerObj;
  float camSmoothSpeed = 0.075f;  // smoothing time of the body follow, s
  float returnSpeedAmt = 4;       // rate at which the roll returns to level
  float landTime = 0.35f;
  float landAmt = 1;
  float walkStrafeRoll = 1;
  float sprintStrafeRoll = 2;
  bool allowThirdPerson = false;  // the orbit view is not built yet
  bool thirdPersonActive = false;

  float lerpSpeedAmt = 0.075f;
  float landValue = 0;
  bool landState = false;
  double landStartTime = -1;
  float gunDown = 0;
  double movingTime = -1;  // the last teleport
  engine::Vector3 targetPos{1, 1, 1}, tempLerpPos{1, 1, 1}, camPos{0, 0, 0};
  float dampOrg = 0;
  engine::Vector3 CameraAnglesAnim{0, 0, 0};

  void Start() override;
  void Update() override;

 private:
  void LandingDip(float dt, double now);

  FPSRigidBodyWalker* walker_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  CamAndWeapAnims* anims_ = nullptr;
  engine::Transform* camObj_ = nullptr;
  engine::Transform* normalParent_ = nullptr;
  engine::Vector3 dampVelocity_{0, 0, 0};
  float dampVel_ = 0;
};

}  // namespace game
