#pragma once
// The component on every weapon object under the player's weapon holder.
// Every frame it decides whether the weapon may fire, turns the fire action
// into shots on the shot clock (the audio clock at normal speed, game time
// otherwise), casts one ray per pellet with a spread that grows under
// sustained fire, kicks the camera and the view, hands hits to whatever was
// hit and launches pooled projectiles; around the shot it reloads (whole
// magazines or shell by shell), clicks when dry, switches fire modes, makes
// the off-hand melee attack, charges bows and grenades, and lights and
// tints the weapon model. What a scene sets is its WeaponTuning
// (weapon_tuning.h); the running state lives here.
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
#include "weapons/weapon_tuning.h"

namespace engine {
class Animator;
class AudioSource;
class Light;
class MeshRenderer;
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

class WeaponBehavior : public engine::Component, public HeldWeapon, public WeaponSlotState, public WeaponTuning {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";
  static void Reflect(engine::TypeBuilder<WeaponBehavior>& t);

  // ---- running state others read ----
  bool canShoot = true;  // the readiness rule lets the trigger through
  int hitCount = 0;      // "Flesh" hits of the current shot
  // The recovery delay after a shot (the pivot holds dead-zone aiming in it).
  float recoveryTime = 0;
  float recoveryTimeAmt = 0.4f;
  // Camera kick of the current shot, degrees.
  float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 20;
  // Written by the firing code each shot, read by the sway and the pull-back.
  bool shooting = false;   // a shot within the last 0.2 s
  float randZkick = 0;     // roll kick of the current shot
  float fireHoldMult = 0;  // charge of a held throw or draw, 0 to 1
  // Working values of the gun angles and the roll (Ironsights, GunSway, the inventory).
  engine::Vector3 gunAnglesTarget{0, 0, 0}, gunAngles{0, 0, 0}, gunAngleVel{0, 0, 0};
  float weapRollAmt = 0, weapRollAmtSmoothed = 0, rollAngleVel = 0, strafeSmoothed = 0;
  float rollRot = 0, rollNeutralAngle = 0;
  engine::Vector3 meshStartPosition{0, 0, 0};
  bool meshStartKnown = false;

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

  // ---- running state ----
  // Damage, reach and casting of the current shot.
  float damageAmt_ = 0;
  float rangeAmt_ = 0;
  float projectileForceAmt_ = 0;
  int liquidMask_ = -1;
  float shotSpreadAmt_ = 0;
  // Trigger modes and readiness.
  bool semiState_ = false;
  bool burstState_ = false, burstHold_ = false;
  int burstShotsFired_ = 0;
  bool fireModeState_ = false;
  bool initialSilentShots_ = false;
  float startTime_ = 0;
  bool cantFireState_ = false, waterFireState_ = false;
  bool hideAnimState_ = false;
  int bulletsJustFired_ = 0;
  engine::Quaternion kickRotation_{1, 0, 0, 0};
  // Audio and the shot clock.
  float firePitch_ = 1;
  double nextFireTime_ = 0, lastFireTime_ = 0;
  double firingPauseMinimumTime_ = 0;
  double time_ = 0, oldTime_ = 0, oldTimeChecked_ = 0;
  bool audioDisabled_ = false;
  bool curAutofireAsource_ = false;
  // Aim geometry and effects.
  engine::Vector3 direction_{0, 0, 1};
  engine::Vector3 lookDirection_{0, 0, 1};
  engine::Color muzzleFlashColor_{1, 1, 1, 1};
  float muzzleFlashReduction_ = 6.5f;
  bool barrelSmokeActive_ = false;
  bool thirdpersonState_ = false;
  bool swingSide_ = false;
  // Reload and off-hand melee.
  float reloadStartTime_ = -16, reloadEndTime_ = -16;
  int bulletsNeeded_ = 0;
  bool sprintReloadState_ = false;
  float lastMeleeTime_ = -16;
  // Charge and release.
  bool fireOnReleaseState_ = false;
  bool doReleaseFire_ = false;
  float pullTimer_ = 0.5f, releaseTimer_ = 0.5f;
  float fireHoldTimer_ = 0;
  bool pullAnimState_ = false, releaseAnimState_ = false;
  // Weapon light and shading.
  float lastUpdate_ = 0;
  engine::Color smoothedColor_{1, 1, 1, 1};
  engine::Vector3 litPos_{0, 0, 0};
  // The ammunition texts this weapon writes while in hand (the player's).
  engine::Ref<AmmoTextLink> AmmoText1_, AmmoText2_;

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
