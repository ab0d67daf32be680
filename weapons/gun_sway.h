#pragma once
// On the weapon holder, under the camera object, so it turns with the view:
// makes the weapon lag behind fast turns (the aim component's `side` and
// `raise`) and rolls it with the camera roll, the shot's roll kick and leaning.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace game {

class FPSRigidBodyWalker;
class Ironsights;
class SmoothMouseLook;
class InputControl;
class FPSPlayer;

class GunSway : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GunSway";
  static void Reflect(engine::TypeBuilder<GunSway>& t);

  float swayAmount = 1;
  float swayVal = 1;
  float swingAmt = 0.035f, swingSpeed = 9;
  float dampSpeed = 0.001f;
  engine::Vector3 targetRotation{0, 0, 0}, targetRotation2{0, 0, 0};
  float localSide = 0, localRaise = 0;
  float zAxis1 = 0, zAxis2 = 0;
  float zDamp = 0, zDampVel = 0;
  bool dzAiming = false;

  void Start() override;
  void Update() override;

 private:
  FPSRigidBodyWalker* walker_ = nullptr;
  FPSPlayer* player_ = nullptr;
  Ironsights* aim_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  InputControl* input_ = nullptr;
  engine::Transform* camObj_ = nullptr;
  engine::Transform* mainCam_ = nullptr;
  engine::Vector3 rotVel_{0, 0, 0};
  bool started_ = false;
};

}  // namespace game
