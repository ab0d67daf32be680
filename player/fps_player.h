#pragma once
// The hub component on the player object. It links the other player
// components at start, holds the hit points and applies every hit and heal
// (with the pain flash, the camera kick and the pain sounds), lets an aiming
// melee weapon block, dies, and runs the use ray (pick up, activate, order
// allies), the crosshair, hunger and thirst, regeneration, slow motion and
// the kit's pause and menu keys. It decides the aiming state (`zoomed`) that
// the weapon and movement components read.
//
// Every hit on the player's body (layer 11) arrives through ApplyDamage; the
// lean collider (layer 20) forwards through LeanColliderDamage. Death raises
// GameManager::GameLoose with reason 0 once and fades the screen to black.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"
#include "framework/damage.h"
#include "framework/update_order.h"

namespace engine {
struct AudioClip;
class AudioSource;
class Collider;
class GameObject;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

class InputControl;
class FPSRigidBodyWalker;
class SmoothMouseLook;
class CameraControl;
class PainFade;
class LevelLoadFade;
class AimLink;
class InventoryLink;
class HeldWeapon;
class PivotLink;
class SquadLink;
class KitMenuLink;

class FPSPlayer : public engine::Component, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "FPSPlayer";
  // After the frame's hits, pickups and shots.
  static constexpr int kExecutionOrder = game::update_order::kVitals;
  static void Reflect(engine::TypeBuilder<FPSPlayer>& t);

  // ---- health ----
  float hitPoints = 100;  // dead below 1
  float maximumHitPoints = 200;
  bool invulnerable = false;
  bool showHpUnderZero = true;
  bool regenerateHealth = false;
  float maxRegenHealth = 100;
  float healthRegenDelay = 7;
  float healthRegenRate = 25;
  float timeLastDamaged = 0;

  // ---- hunger and thirst (a full meter means starving / parched) ----
  bool usePlayerHunger = false;
  bool usePlayerThirst = false;
  float maxHungerPoints = 100, maxThirstPoints = 100;
  float hungerInterval = 7, thirstInterval = 7;
  float starveInterval = 3, thirstDmgInterval = 3;
  float starveDmgAmt = -5, thirstDmgAmt = -5;
  float hungerPoints = 0, thirstPoints = 0;
  float lastHungerTime = 0, lastStarveTime = 0, lastThirstTime = 0, lastThirstDmgTime = 0;

  // ---- slow motion ----
  bool allowBulletTime = true;
  float bulletTimeSpeed = 0.35f;
  float sloMoMoveSpeed = 2;
  bool bulletTimeActive = false;
  bool bullettimefxstate = false;
  float initialFixedTime = 0.02f;

  // ---- hit feedback ----
  engine::Color PainColor = engine::Color::White();
  float painScreenKickAmt = 0.016f;
  float gotHitTimer = -1;
  bool blockState = false;
  float blockAngle = 0;
  engine::Ref<engine::GameObject> blockParticles;
  float blockParticlesPos = 0.5f;

  // ---- aiming ----
  bool zoomed = false;
  float zoomDelay = 0.4f;
  bool zoomBtnState = true;
  float zoomStart = -2, zoomEnd = 0, zoomStopTime = 0;
  bool zoomStartState = false, zoomEndState = false;

  // ---- use ray and crosshair ----
  bool canBackstab = false;
  float reachDistance = 2.1f;
  int rayMask = engine::kAllLayers;
  engine::RaycastHit hit, hit2;
  bool hitValid = false;  // `hit` is this frame's use-ray hit
  float usePressTime = 0, useReleaseTime = -8;
  bool useState = false, pickUpBtnState = true;
  engine::Ref<engine::Collider> objToPickup;
  float moveCommandedTime = 0;
  bool removeRootObject = false;  // the rig root may hold other characters; scenes opt in
  bool crosshairEnabled = true, crosshairVisibleState = true, useSwapReticle = true;
  bool crosshairTextureState = false;
  std::shared_ptr<const engine::Sprite> aimingReticle, pickupReticle, swapReticle, noPickupReticle, hitmarkerReticle;
  std::shared_ptr<const engine::Sprite> pickupTex;
  engine::Color reticleColor = engine::Color::White();
  engine::Color pickupReticleColor = engine::Color::White();
  engine::Color hitmarkerColor = engine::Color::White();
  float hitTime = -10;
  bool hitMarkerState = false;
  engine::Vector2 camCrosshairPos{0.5f, 0.5f};
  bool raycastCrosshair = false;

  // ---- kit keys ----
  bool paused = false, menuDisplayed = false;
  float pauseTime = 1, menuTime = 1;
  bool pauseHidesCursor = true;
  bool showHelpText = true;
  bool showHealth = true;

  // ---- sounds ----
  std::shared_ptr<const engine::AudioClip> painLittle, painBig, painDrown, gasp, catchBreath, die, dieDrown, jumpfx,
      enterBulletTimeFx, exitBulletTimeFx, hitMarker;
  engine::Ref<engine::AudioSource> otherfx, hitmarkfx;

  // ---- scene objects (any may be absent) ----
  engine::Ref<engine::GameObject> painFadeObj;     // the pain overlay, with PainFade
  engine::Ref<engine::GameObject> levelLoadFadeObj;  // the full-screen fade, with LevelLoadFade
  engine::Ref<engine::Image> crosshair, hitmarker;
  engine::Ref<engine::Text> healthText, hungerText, thirstText;
  // The ammunition texts the weapon in hand writes (either may be absent).
  engine::Ref<engine::Text> ammoText1, ammoText2;
  engine::Ref<engine::GameObject> helpText, hungerHud, thirstHud;
  engine::Ref<engine::GameObject> waveText, waveTextShadow, warmupText, warmupTextShadow;

  // ---- links, made at start ----
  engine::Ref<InputControl> InputComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<SmoothMouseLook> MouseLookComponent;
  engine::Ref<CameraControl> CameraControlComponent;
  engine::Ref<engine::GameObject> weaponObj;
  engine::Ref<PainFade> painFadeComponent;
  engine::Ref<LevelLoadFade> levelLoadFadeRef;
  engine::Ref<engine::GameObject> NPCMgrObj;

  // ---- operations ----
  // A hit of `damage`; `attacker` (may be none) decides whether an aiming
  // blocking weapon covers it; `melee` marks a close attack.
  void ApplyDamage(float damage, engine::Transform* attacker = nullptr, bool melee = false);
  // A hit delivered by an attacker (`DeliverHit`): its damage, attacker and whether it was melee.
  DamageRole damageRole() const override { return DamageRole::Player; }
  // A hazard volume or a lift (`Hazard`, `Crush`) is named as the hit's
  // source but is no attacker a block could face.
  void ReceiveDamage(const DamageHit& hit) override;
  // Adds `amount` up to the maximum. A negative amount is a hit (with its
  // feedback) unless `hungerThirst` says it comes from a meter tick.
  void HealPlayer(float amount, bool hungerThirst = false);
  void UpdateHunger(float amount);
  // Shows or hides the hunger and thirst meters' HUD (a meter runs only
  // while its HUD shows).
  void ShowMeterHud(bool hunger, bool thirst);
  void UpdateThirst(float amount);
  void Die();
  // A shot of the player hit an enemy: show the hit marker.
  void UpdateHitTime();
  // Slow motion for `duration` seconds of game time (nothing if already on).
  void ActivateBulletTime(float duration);
  // true: the aiming crosshair; false: the pickup icon `pickupTex`.
  void UpdateReticle(bool reticleType);
  void RestartMap() {}
  // The menu key: opens or closes the kit menu, freezing or restoring time.
  void ToggleMenu();

  bool dead() const { return hitPoints < 1; }
  // How many times this player has died (each death raises one loss).
  int deaths() const { return deaths_; }
  // The weapon in hand through the inventory link, or null.
  HeldWeapon* currentWeapon() const;
  AimLink* aim() const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Missing { PainOverlay, PainSounds, DieSound, Fade, NpcManager };
  // Each configuration gap is logged once, when it first matters.
  void WarnOnce(Missing what, const char* text);

  // Message forms of the operations (one argument each).
  void ApplyDamageMsg(float damage) { ApplyDamage(damage, nullptr, false); }
  void HealPlayerMsg(float amount) { HealPlayer(amount, false); }

  InventoryLink* inventory() const;
  engine::Transform* mainCamera() const;
  void LinkComponents();
  void StartHud();
  void KitKeys();
  void BulletTime();
  void Meters(float now);
  void ZoomState(float now);
  void UpdateHitmarker(float now);
  void CrosshairVisibility(float now);
  void UseRay(float now);
  void UseLatches(float now);
  void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip);
  void ShowHealth(int redAt);
  // Hands `points` (rounded) to the meter text's link and colours the label.
  static void ShowMeter(engine::Text* t, float* gui, float points, const engine::Color& normal);
  void PainFlash(float alphaRaise);
  void CameraKick(float damage, bool blocked, bool aimingNonBlocking);
  void ShowBlock();
  engine::Routine BulletTimeFor(float duration);
  bool HoldingBreath() const;
  engine::Vector3 LookDirection() const;
  void ShowPickupIcon(const engine::Collider& c);

  engine::Ref<engine::Component> menuComponent_;
  engine::Ref<engine::Component> pivotComponent_;
  engine::Color healthTextColor_ = engine::Color::White();
  engine::Color hungerTextColor_ = engine::Color::White();
  engine::Color thirstTextColor_ = engine::Color::White();
  const char* damageSource_ = "none";  // what a hit without an attacker came from, for the trace
  const engine::Transform* hazardSource_ = nullptr;  // the volume dealing the hit in progress, for the trace
  const char* damageHow_ = "none";  // how the hit in progress was dealt, for the trace
  float crosshairStartAlpha_ = 1;
  float sprintStopTime_ = -1;
  bool wasSprinting_ = false;
  bool wasAiming_ = false;
  bool returning_ = false;  // easing back to full speed after slow motion
  bool deathHandled_ = false;
  int deaths_ = 0;
  unsigned warned_ = 0;
};

}  // namespace game
