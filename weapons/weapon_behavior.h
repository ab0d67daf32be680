#pragma once
// The component on every weapon object. For now it holds what the level
// controller and the inventory read and write (the grenade weapon's count,
// the slot flags); firing, reloading and the rest grow here with the weapon
// code.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/weapon_links.h"
#include "weapons/weapon_slot.h"

namespace game {

class WeaponBehavior : public engine::Component, public HeldWeapon, public WeaponSlotState {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";
  static void Reflect(engine::TypeBuilder<WeaponBehavior>& t);

  // Reserve bullets; for a weapon without reload (grenades) the shots it has left.
  int ammo = 150;
  int projectileCount = 1;  // pellets per shot
  bool semiAuto = false;    // one shot per press

  // Readies the weapon as it comes into the hands (called by the inventory).
  void InitializeWeapon() {}

  void CheckForReload() override {}
  void CancelWeaponPull(bool) override {}

  // ---- pose, bob, sway, zoom and roll (read by Ironsights, GunSway, WeaponPivot) ----
  // Local positions of the weapon object under the pivot.
  float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
  float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
  float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0;
  float blockRoll = 30, backstabRoll = 30;  // degrees
  float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f;
  float walkYPosition = -0.008f;
  float sprintXPosition = 0.075f, sprintYPosition = 0.0075f;
  // Weapon bob strengths per state.
  engine::Vector3 walkBobAngles{1, 1, 1}, walkBobPosition{1, 1, 1};
  engine::Vector3 sprintBobAngles{1, 1, 1}, sprintBobPosition{1, 1, 1};
  engine::Vector3 zoomBobAngles{1, 1, 1}, zoomBobPosition{1, 1, 1};
  engine::Vector3 crouchBobAngles{1, 1, 1}, crouchBobPosition{1, 1, 1};
  engine::Vector3 proneBobAngles{1, 1, 1}, proneBobPosition{1, 1, 1};
  float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
  float idleSwayAmt = 1, swimIdleSwayAmt = 1, zoomIdleSwayAmt = 1;
  float rollSwayAmt = 30, strafeRoll = 0.5f;
  float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
  // Field of view while aiming: first person, third person (0 = zoomFOV), dead-zone aiming.
  float zoomFOV = 55, zoomFOVTp = 0, zoomFOVDz = 53;
  float zoomSensitivity = 0.3f;  // look sensitivity factor while aiming
  bool shootFromBlock = false;   // a blocking weapon keeps its block pose while shooting
  // Backward recoil within 0.1 s of a shot; the pull-back of a charged weapon.
  float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f, pullBackAmt = 0;
  // Dead-zone limits, degrees.
  float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
  // The model that rolls (a child of this object) and the muzzle point it rolls about.
  engine::Ref<engine::GameObject> weaponMesh;
  engine::Ref<engine::GameObject> muzzleFlash;
  engine::Ref<engine::Transform> shotOrigin;
  // Written by the firing code each shot, read by the sway and the pull-back.
  bool shooting = false;   // a shot within the last 0.2 s
  float randZkick = 0;     // roll kick of the current shot
  float fireHoldMult = 0;  // charge of a held throw or draw, 0 to 1
  // Working values of the gun angles and the roll.
  engine::Vector3 gunAnglesTarget{0, 0, 0}, gunAngles{0, 0, 0}, gunAngleVel{0, 0, 0};
  float weapRollAmt = 0, weapRollAmtSmoothed = 0, rollAngleVel = 0, strafeSmoothed = 0;
  float rollRot = 0, rollNeutralAngle = 0, initialRollAngle = 0;
  engine::Vector3 meshStartPosition{0, 0, 0};
  bool meshStartKnown = false;
  // ---- end of pose block ----
};

}  // namespace game
