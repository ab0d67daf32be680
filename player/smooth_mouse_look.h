#pragma once
// Turns look input into the view's yaw and pitch, on the camera object (the
// parent of the main camera): weapon recoil is folded in, the pitch is held
// within its limits, and the turn is smoothed except right after a teleport.
// The yaw it keeps is what the walker copies onto the body.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "framework/update_order.h"

namespace game {

class InputControl;

class SmoothMouseLook : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SmoothMouseLook";
  // After the action record, before the body copies the yaw.
  static constexpr int kExecutionOrder = game::update_order::kLook;
  static void Reflect(engine::TypeBuilder<SmoothMouseLook>& t);

  float sensitivity = 4;  // degrees per unit of look input
  float sensitivityAmt = 4;
  float minimumX = -360, maximumX = 360;
  float minimumY = -85, maximumY = 85;
  float smoothSpeed = 0.35f;
  bool invertVerticalLook = false;
  bool dzAiming = false;
  bool thirdPerson = false;
  engine::Ref<engine::GameObject> playerObj;

  float rotationX = 0;  // yaw, degrees
  float rotationY = 0;  // pitch, degrees, up positive
  float inputY = 0;     // pitch with the pending recoil
  float horizontalDelta = 0;
  float recoilX = 0, recoilY = 0;  // pending recoil, degrees
  double playerMovedTime = -1;
  engine::Quaternion xQuaternion{1, 0, 0, 0}, yQuaternion{1, 0, 0, 0};
  engine::Quaternion originalRotation{1, 0, 0, 0};

  // The angle reduced into (-360, 360), then clamped.
  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void Update() override;

 private:
  InputControl* input_ = nullptr;
};

}  // namespace game
