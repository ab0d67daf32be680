#pragma once
// What a scene sets on a weapon: one plain record of start values and
// tuning, with the scene name of each field its member's own name. The
// weapon component (WeaponBehavior) derives from it and keeps its running
// state apart; its reflection declares these fields once, through
// DeclareWeaponTuningFields (weapon_tuning_fields.h).
//
// A few of these are start values the running weapon goes on changing: the
// ammunition counts (`ammo`, `bulletsLeft`), the fire mode (`semiAuto`,
// `burstFire`, flipped by the mode switch), `silentShots`, `lightOn`,
// `muzzActive`, `shaded`, and `shadeColor` and `sunLightObj`, which
// the inventory's own values replace at start.

#include <memory>

#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
struct AudioClip;
}  // namespace engine

namespace game {

struct WeaponTuning {
  // ---- ownership and ammunition ----
  int ammo = 150;  // reserve (a weapon without reload: the shots it has left)
  int bulletsLeft = 0;  // in the magazine
  bool doReload = true;  // false: shots come from `ammo` (grenades, bows)
  bool nonReloadWeapon = false;
  bool meleeIfNoAmmo = false;

  // ---- damage, reach and casting ----
  int damage = 10;
  int force = 200;
  float range = 100;
  int projectileCount = 1;
  int projectilePoolIndex = 0;
  float projSpawnForward = 0.5f;
  float projectileForce = 0;
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projRotUp = 0, projRotSide = 0;
  float fuseTime = 2;
  int bulletMask = -1;
  float shotSpread = 0;

  // ---- rate, trigger modes and readiness ----
  bool semiAuto = false;
  bool burstFire = false;
  bool burstAndAuto = false;
  int burstShots = 3;
  bool fireModeSelectable = false;
  bool silentShots = false;
  float readyTime = 0.6f;
  float offhandThrowReadyMod = 0.4f;
  bool disableFiring = false;
  bool fireableUnderwater = true;

  // ---- recoil ----
  bool useWeaponKick = true;
  float kickUp = 7, kickSide = 2, kickRoll = 15;
  bool useViewClimb = false;
  float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2;

  // ---- audio and the shot clock ----
  std::shared_ptr<const engine::AudioClip> fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
  float fireVol = 0.9f;
  double schedulingTime = 0;

  // ---- aim geometry and effects ----
  float shotOriginDist = 0.5f;
  engine::Ref<engine::GameObject> muzzleLightObj;
  float muzzleLightDelay = 0.1f, muzzleLightReduction = 100;
  engine::Ref<engine::MeshRenderer> FPmuzzleRenderer, TPmuzzleRenderer;
  bool useMuzzleSmoke = true;
  engine::Ref<engine::ParticleSystem> muzzleSmokeParticles;
  engine::Vector3 muzzleSmokeOffset{0, 0, 0};
  engine::Color muzzleSmokeColor{1, 1, 1, 1};
  float muzzleSmokeAlpha = 0.25f;
  bool useBarrelSmoke = true;
  int barrelSmokeShots = 10;
  engine::Ref<engine::ParticleSystem> barrelSmokeParticles;
  engine::Vector3 barrelSmokeOffset{0, 0, 0};
  float barrelSmokeDuration = 0.35f;
  float smokeForward = 0.15f;
  bool useTracers = true;
  engine::Vector3 tracerOffset{0, 0, 0};
  float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;
  bool spawnShell = false;
  int shellRBPoolIndex = 0;
  engine::Ref<engine::Transform> shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP;
  engine::Vector3 shellScale{1, 1, 1};
  float shellEjectDelay = 0;
  float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
  float shellRotateUp = 0.25f, shellRotateSide = 0.25f, shellDuration = 5;
  engine::Ref<engine::Transform> thirdPersonSmokePos;
  bool muzzActive = true;

  // ---- melee and third-person animation ----
  float tpMeleeSwingDelay = 1;
  float offhandMeleeDelay = 0.15f, offhandMeleeRange = 1.5f, offhandMeleeDamage = 100;
  int tpWeaponAnimType = 0;
  bool tpUseShotgunAnims = false;
  bool PistolSprintAnim = false;
  engine::Ref<engine::Animator> PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim;

  // ---- reload ----
  float reloadTime = 1.75f;

  // ---- off-hand melee ----
  bool offhandMeleeAttack = false;
  float meleeAttackTime = 0.3f;
  bool allowDownwardMelee = true;

  // ---- charge and release ----
  bool fireOnRelease = false;
  float pullTime = 0.5f, releaseTime = 0.5f;
  float maxHoldTime = 3;
  bool doCamPullAnim1 = false, doCamPullAnim2 = false, doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
  float CamPullAnim1speed = 1, CamPullAnim2speed = 1, CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1;

  // ---- weapon light and shading ----
  bool lightOn = false;
  engine::Ref<engine::Transform> lightBaseObj;
  bool flipLightFacing = false, useZoomSwitch = false;
  bool shadeWeapon = false, manualShadingMode = false, shaded = false;
  engine::Ref<engine::Transform> sunLightObj;
  engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
  engine::Ref<engine::MeshRenderer> ignoreMeshShading;
  float updateInterval = 0.25f;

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
  bool shootFromBlock = false;  // a blocking weapon keeps its block pose while shooting
  // Backward recoil within 0.1 s of a shot; the pull-back of a charged weapon.
  float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f, pullBackAmt = 0;
  // Dead-zone limits, degrees.
  float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
  // The model that rolls (a child of this object) and the muzzle point it rolls about.
  engine::Ref<engine::GameObject> weaponMesh;
  engine::Ref<engine::GameObject> muzzleFlash;
  engine::Ref<engine::Transform> shotOrigin;
  float initialRollAngle = 0;  // the model's roll at rest, degrees
};

}  // namespace game
