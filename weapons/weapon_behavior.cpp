#include "weapons/weapon_behavior.h"

#include "engine/core/reflect.h"
#include "weapons/weapon_slot_fields.h"

namespace game {

void WeaponBehavior::Reflect(engine::TypeBuilder<WeaponBehavior>& t) {
  t.field("ammo", &WeaponBehavior::ammo);
  ZORN_FIELD(t, projectileCount);
  ZORN_FIELD(t, semiAuto);
  DeclareWeaponSlotFields(t);

  // ---- pose, bob, sway, zoom and roll ----
  ZORN_FIELD(t, unzoomXPosition);
  ZORN_FIELD(t, unzoomYPosition);
  ZORN_FIELD(t, unzoomZPosition);
  ZORN_FIELD(t, zoomXPosition);
  ZORN_FIELD(t, zoomYPosition);
  ZORN_FIELD(t, zoomZPosition);
  ZORN_FIELD(t, backstabXPosition);
  ZORN_FIELD(t, backstabYPosition);
  ZORN_FIELD(t, backstabZPosition);
  ZORN_FIELD(t, blockRoll);
  ZORN_FIELD(t, backstabRoll);
  ZORN_FIELD(t, crouchWalkYPosition);
  ZORN_FIELD(t, crouchYPosition);
  ZORN_FIELD(t, crouchXPosition);
  ZORN_FIELD(t, walkYPosition);
  ZORN_FIELD(t, sprintXPosition);
  ZORN_FIELD(t, sprintYPosition);
  ZORN_FIELD(t, walkBobAngles);
  ZORN_FIELD(t, walkBobPosition);
  ZORN_FIELD(t, sprintBobAngles);
  ZORN_FIELD(t, sprintBobPosition);
  ZORN_FIELD(t, zoomBobAngles);
  ZORN_FIELD(t, zoomBobPosition);
  ZORN_FIELD(t, crouchBobAngles);
  ZORN_FIELD(t, crouchBobPosition);
  ZORN_FIELD(t, proneBobAngles);
  ZORN_FIELD(t, proneBobPosition);
  ZORN_FIELD(t, swayAmountUnzoomed);
  ZORN_FIELD(t, swayAmountZoomed);
  ZORN_FIELD(t, idleSwayAmt);
  ZORN_FIELD(t, swimIdleSwayAmt);
  ZORN_FIELD(t, zoomIdleSwayAmt);
  ZORN_FIELD(t, rollSwayAmt);
  ZORN_FIELD(t, strafeRoll);
  ZORN_FIELD(t, strafeSideUnzoom);
  ZORN_FIELD(t, strafeSideZoom);
  ZORN_FIELD(t, strafeSideSprint);
  ZORN_FIELD(t, zoomFOV);
  ZORN_FIELD(t, zoomFOVTp);
  ZORN_FIELD(t, zoomFOVDz);
  ZORN_FIELD(t, zoomSensitivity);
  ZORN_FIELD(t, shootFromBlock);
  ZORN_FIELD(t, kickBackAmtUnzoom);
  ZORN_FIELD(t, kickBackAmtZoom);
  ZORN_FIELD(t, pullBackAmt);
  ZORN_FIELD(t, verticalDZUpper);
  ZORN_FIELD(t, verticalDZLower);
  ZORN_FIELD(t, horizontalDZ);
  ZORN_FIELD(t, weaponMesh);
  ZORN_FIELD(t, muzzleFlash);
  ZORN_FIELD(t, shotOrigin);
  ZORN_FIELD(t, initialRollAngle);
  // ---- end of pose block ----
}

}  // namespace game
