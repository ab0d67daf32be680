#pragma once
// The component on every weapon object under the player's weapon holder.
// Every frame it decides whether the weapon may fire, turns the fire action
// into shots on the shot clock (the audio clock at normal speed, game time
// otherwise), casts one ray per pellet with a spread that grows under
// sustained fire, kicks the camera and the view, hands hits to whatever was
// hit and launches pooled projectiles; around the shot it reloads (whole
// magazines or shell by shell), clicks when dry, switches fire modes, makes
// the off-hand melee attack, charges bows and grenades, and lights and
// tints the weapon model.
//
// The work is split by topic: weapon_behavior.cpp (start-up, the frame and
// the readiness and trigger rules), weapon_fire.cpp (the shot gate and shot
// clock, the shot itself, spread and kick), weapon_hits.cpp (casts and hit
// dispatch), weapon_shot_effects.cpp (flash, smoke, tracers, casings),
// weapon_reload.cpp (reload, dry fire, mode switch), weapon_melee.cpp
// (off-hand melee, charge and release) and weapon_shading.cpp (the weapon
// light, model tint and the ammunition feed).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/weapon_links.h"
#include "weapons/weapon_slot.h"

namespace engine {
class Animator;
class AudioSource;
class Light;
class MeshRenderer;
class ParticleSystem;
struct Material;
struct RaycastHit;
}  // namespace engine

namespace game {

class AmmoTextLink;
class FPSPlayer;
class WeaponPivot;
class FPSRigidBodyWalker;
class InputControl;
class SmoothMouseLook;
class CameraControl;
class PlayerWeapons;
class Ironsights;
class WeaponEffects;
class KivObjectPool;

class WeaponBehavior : public engine::Component, public HeldWeapon, public WeaponSlotState {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";
  static void Reflect(engine::TypeBuilder<WeaponBehavior>& t);

  // ---- ownership and ammunition ----
  int ammo = 150;        // reserve (a weapon without reload: the shots it has left)
  int bulletsLeft = 0;   // in the magazine
  bool doReload = true;  // false: shots come from `ammo` (grenades, bows)
  bool nonReloadWeapon = false;
  bool meleeIfNoAmmo = false;

  // ---- damage, reach and casting ----
  int damage = 10;
  float damageAmt = 0;
  int force = 200;
  float range = 100;
  float rangeAmt = 0;
  int projectileCount = 1;
  int hitCount = 0;  // "Flesh" hits of the current shot
  int projectilePoolIndex = 0;
  float projSpawnForward = 0.5f;
  float projectileForce = 0;
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projectileForceAmt = 0;
  float projRotUp = 0, projRotSide = 0;
  float fuseTime = 2;
  int bulletMask = -1;
  int liquidMask = -1;
  float shotSpread = 0;
  float shotSpreadAmt = 0;

  // ---- rate, trigger modes and readiness ----
  bool semiAuto = false;
  bool semiState = false;
  bool burstFire = false;
  bool burstAndAuto = false;
  int burstShots = 3;
  bool burstState = false, burstHold = false;
  int burstShotsFired = 0;
  bool fireModeSelectable = false, fireModeState = false;
  bool canShoot = true;
  bool silentShots = false, initialSilentShots = false;
  float recoveryTime = 0;
  float recoveryTimeAmt = 0.4f;
  float readyTime = 0.6f;
  float offhandThrowReadyMod = 0.4f;
  float startTime = 0;
  bool disableFiring = false;
  bool fireableUnderwater = true;
  bool cantFireState = false, waterFireState = false;
  bool hideAnimState = false;
  int bulletsJustFired = 0;

  // ---- recoil ----
  bool useWeaponKick = true;
  float kickUp = 7, kickSide = 2, kickRoll = 15;
  float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 20;
  engine::Quaternion kickRotation{1, 0, 0, 0};
  bool useViewClimb = false;
  float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2;

  // ---- audio and the shot clock ----
  std::shared_ptr<const engine::AudioClip> fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd,
      pullSnd;
  float fireVol = 0.9f;
  float firePitch = 1;
  double nextFireTime = 0, lastFireTime = 0;
  double schedulingTime = 0;
  double firingPauseMinimumTime = 0;
  double time = 0, oldTime = 0, oldTimeChecked = 0;
  bool audioDisabled = false;
  bool curAutofireAsource = false;

  // ---- aim geometry and effects ----
  float shotOriginDist = 0.5f;
  engine::Vector3 direction{0, 0, 1};
  engine::Vector3 lookDirection{0, 0, 1};
  engine::Color muzzleFlashColor{1, 1, 1, 1};
  float muzzleFlashReduction = 6.5f;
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
  bool barrelSmokeActive = false;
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
  bool thirdpersonState = false;

  // ---- melee and third-person animation ----
  float tpMeleeSwingDelay = 1;
  bool swingSide = false;
  float offhandMeleeDelay = 0.15f, offhandMeleeRange = 1.5f, offhandMeleeDamage = 100;
  int tpWeaponAnimType = 0;
  bool tpUseShotgunAnims = false;
  bool PistolSprintAnim = false;
  engine::Ref<engine::Animator> PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim;

  // ---- reload ----
  float reloadTime = 1.75f;
  float reloadStartTime = -16, reloadEndTime = -16;
  int bulletsNeeded = 0;
  bool sprintReloadState = false;

  // ---- off-hand melee ----
  bool offhandMeleeAttack = false;
  float meleeAttackTime = 0.3f;
  float lastMeleeTime = -16;
  bool allowDownwardMelee = true;

  // ---- charge and release ----
  bool fireOnRelease = false;
  bool fireOnReleaseState = false;
  bool doReleaseFire = false;
  float pullTime = 0.5f, releaseTime = 0.5f;
  float pullTimer = 0.5f, releaseTimer = 0.5f;
  float maxHoldTime = 3;
  float fireHoldTimer = 0;
  bool pullAnimState = false, releaseAnimState = false;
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
  float updateInterval = 0.25f, lastUpdate = 0;
  engine::Color smoothedColor{1, 1, 1, 1};
  engine::Vector3 litPos{0, 0, 0};

  // ---- the ammunition texts this weapon writes while in hand (the player's) ----
  engine::Ref<AmmoTextLink> AmmoText1, AmmoText2;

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

  // Called by the inventory each time this weapon becomes the current one.
  void InitializeWeapon();
  // The shot gate and the shot clock; fires when everything allows it.
  void Fire();
  // The direction of one pellet: the weapon's forward plus spread, not
  // normalised (its forward part is 1).
  engine::Vector3 SprayDirection();
  // Camera kick and view climb of one shot.
  void WeaponKick();
  // Pushes, damages and decorates what a cast hit.
  void HitObject(const engine::RaycastHit& hit, const engine::Vector3& directionArg, bool isSecondCast);
  // HeldWeapon.
  bool CheckForReload() override { return TryExplicitReload(); }
  void CancelWeaponPull(bool neutralAnim) override;
  // CheckForReload with its answer.
  bool TryExplicitReload();

  // Whether the weapon reloads shell by shell.
  bool shellByShell() const { return bulletsToReload != bulletsPerClip; }
  bool isGun() const { return !unarmed && meleeSwingDelay == 0; }

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  // The player's published state this weapon reads, gathered once a frame.
  struct PlayerState {
    bool alive = true;
    bool zoomed = false, canBackstab = false;
    bool sprintActive = false, sprintReload = false, cancelSprint = false, forwardSprintOnly = true;
    bool moving = false, grounded = true, jumping = false, crouched = false, prone = false;
    bool hideWeapon = false, lowerGunForClimb = false, lowerGunForSwim = false, holdingBreath = false;
    bool holdingObject = false, proneRising = false;
    float fallingDistance = 0, playerHeightMod = 0;
    bool thirdPerson = false, rotating = false, dzAiming = false;
    float zoomDistance = 0, lookPitch = 0;
    bool fireHold = false, firePress = false, reloadPress = false, fireModePress = false, meleePress = false;
    bool grenadeHold = false, flashlightPress = false, zoomPress = false;
    bool switching = false, pullGrenade = false, offhandThrow = false, grenadeWeapon = false;
    bool displayingGrenade = false;
  };
  bool Link();
  void ReadPlayer();
  void FrameStart(double now);
  void ReadinessRule(double now);
  void SprintAnimation(double now);
  void TriggerHandling(double now);
  bool ReadyToFire(double now) const;
  void SetAudioPitch();
  void FlashFade(float dt, double now);

  // Shots.
  bool ShotGateOpen(double now);
  engine::Routine FireOneShot();
  void CastPellet(const engine::Vector3& dir);
  void CastGun(const engine::Vector3& dir);
  void CastMelee(const engine::Vector3& dir, bool offhand);
  void LaunchProjectile(const engine::Vector3& dir);
  bool CastWithWater(const engine::Vector3& from, const engine::Vector3& dir);
  void PlayerAltAutoFireSources(double playTime);
  void TraceShot(bool melee, int seenJustFired);
  void NoteHit(int layer, float damageDealt);

  // Effects.
  void MuzzFlash();
  void EmitTracers(const engine::Vector3& tracerDirection);
  engine::Routine SpawnShell();
  engine::Routine BarrelSmoke();

  // Reload and the actions around the shot.
  engine::Routine Reload();
  void ReloadBookkeeping(double now);
  void CancelReload(double now);
  void CompleteMagazine();
  void ReloadAction(double now);
  void DryFireClick(double now);
  void FireModeSwitch();
  bool AnimationSettled() const;
  void StopReload();
  void SetReloading(bool on);
  bool ShellDue(double now) const;
  bool ReloadAllowed(double now) const;
  void PlayOther(const std::shared_ptr<const engine::AudioClip>& clip, float pitch = 1);
  void DropOtherClip();
  const char* modeName() const;
  void TraceReload(const char* op);

  // Melee, charge and release.
  void OffhandMelee(double now);
  void ChargeAndRelease(double now, float dt);

  // Light, shading and the ammunition feed.
  void WeaponLight();
  void Shading(double now, float smoothDt);
  void ComputeOrigin();

  void PlaySound(engine::AudioSource* s, const std::shared_ptr<const engine::AudioClip>& clip, float volume = 1);
  void Trigger(engine::Animator* a, const char* name) const;

  FPSPlayer* player_ = nullptr;
  FPSRigidBodyWalker* walker_ = nullptr;
  InputControl* input_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  CameraControl* camControl_ = nullptr;
  AimLink* aim_ = nullptr;
  Ironsights* ironsights_ = nullptr;
  InventoryLink* inventory_ = nullptr;
  PlayerWeapons* weapons_ = nullptr;
  WeaponEffects* effects_ = nullptr;
  KivObjectPool* pool_ = nullptr;
  engine::Transform* camera_ = nullptr;     // the main camera
  engine::Transform* camObject_ = nullptr;  // its parent, which the kick turns
  engine::GameObject* playerObj_ = nullptr;
  engine::Transform* holder_ = nullptr;     // the weapon holder
  const WeaponPivot* pivot_ = nullptr;      // below the holder: the dead-zone turn of the weapon
  engine::Animator* animator_ = nullptr;        // on this object
  engine::Animator* weaponAnimator_ = nullptr;  // on the weapon mesh
  engine::Animator* cameraAnimator_ = nullptr;  // on the main camera
  engine::AudioSource* firefx_ = nullptr;
  engine::AudioSource* otherfx_ = nullptr;
  engine::AudioSource* autoFire1_ = nullptr;
  engine::AudioSource* autoFire2_ = nullptr;
  engine::MeshRenderer* muzzleRenderer_ = nullptr;
  engine::Light* muzzleLight_ = nullptr;
  std::vector<engine::Material*> materialList_;
  PlayerState ps_;
  engine::Vector3 meshStartScale_{1, 1, 1};
  double lastShotTime_ = -16;  // shootStartTime in double, for the muzzle light
  float flashAlpha_ = 0;
  bool linked_ = false;
  uint64_t clockFrame_ = 0;  // the last frame the trigger reached the shot clock
  double shotClock_ = 0;     // clock time of the last shot
  float spreadUsed_ = 0;     // spread of the last pellet, growth included
  float launchedHoldMult_ = 0;  // charge of the last launch

  // What the current shot hit, for its trace line.
  struct ShotHit {
    int layer;
    float damage;
  };
  static constexpr int kTracedHits = 16;
  std::array<ShotHit, kTracedHits> shotHits_{};
  int shotHitCount_ = 0;
  int shotIndex_ = 0;
  std::array<char, kTracedHits * 12 + 1> hitText_{};
};

}  // namespace game
