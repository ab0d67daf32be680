#pragma once
// Between the weapon holder and the weapons: carries the jump and landing
// motion of the weapon (its animator's "WeaponJump" and "WeaponLand" clips
// drive `animOffsetTarg`) and the switch for dead-zone aiming, in which the
// weapon would cross the screen before the view turns.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "player/weapon_links.h"

namespace engine {
class Animator;
}

namespace game {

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

  void PlayJumpAnim();
  void PlayLandAnim();
  void ToggleDeadzoneZooming();
  void ToggleSwayLeadingMode() { swayLeadingMode = !swayLeadingMode; }

  void Start() override;
  void Update() override;

 private:
  FPSRigidBodyWalker* walker_ = nullptr;
  InputControl* input_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  GunSway* sway_ = nullptr;
  Ironsights* aim_ = nullptr;
  float xVel_ = 0, yVel_ = 0;
};

}  // namespace game
