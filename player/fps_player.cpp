#include "player/fps_player.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/services/prefs.h"
#include "engine/services/sprite_asset.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "player/hud_links.h"
#include "player/input_control.h"
#include "player/kit_menu.h"
#include "player/level_load_fade.h"
#include "player/npc_links.h"
#include "player/pain_fade.h"
#include "player/smooth_mouse_look.h"
#include "player/trace_kinds.h"
#include "player/weapon_links.h"

namespace game {

using engine::Log;
using engine::Time;
using engine::Vector3;

void FPSPlayer::Reflect(engine::TypeBuilder<FPSPlayer>& t) {
  ZORN_FIELD(t, hitPoints);
  ZORN_FIELD(t, maximumHitPoints);
  ZORN_FIELD(t, invulnerable);
  ZORN_FIELD(t, showHpUnderZero);
  ZORN_FIELD(t, regenerateHealth);
  ZORN_FIELD(t, maxRegenHealth);
  ZORN_FIELD(t, healthRegenDelay);
  ZORN_FIELD(t, healthRegenRate);
  ZORN_FIELD(t, usePlayerHunger);
  ZORN_FIELD(t, usePlayerThirst);
  ZORN_FIELD(t, maxHungerPoints);
  ZORN_FIELD(t, maxThirstPoints);
  ZORN_FIELD(t, hungerInterval);
  ZORN_FIELD(t, thirstInterval);
  ZORN_FIELD(t, starveInterval);
  ZORN_FIELD(t, thirstDmgInterval);
  ZORN_FIELD(t, starveDmgAmt);
  ZORN_FIELD(t, thirstDmgAmt);
  ZORN_FIELD(t, hungerPoints);
  ZORN_FIELD(t, thirstPoints);
  ZORN_FIELD(t, allowBulletTime);
  ZORN_FIELD(t, bulletTimeSpeed);
  ZORN_FIELD(t, sloMoMoveSpeed);
  ZORN_FIELD(t, painScreenKickAmt);
  ZORN_FIELD(t, blockParticles);
  ZORN_FIELD(t, blockParticlesPos);
  ZORN_FIELD(t, reachDistance);
  ZORN_FIELD(t, rayMask);
  ZORN_FIELD(t, removeRootObject);
  ZORN_FIELD(t, crosshairEnabled);
  ZORN_FIELD(t, useSwapReticle);
  ZORN_FIELD(t, aimingReticle);
  ZORN_FIELD(t, pickupReticle);
  ZORN_FIELD(t, swapReticle);
  ZORN_FIELD(t, noPickupReticle);
  ZORN_FIELD(t, hitmarkerReticle);
  ZORN_FIELD(t, reticleColor);
  ZORN_FIELD(t, pickupReticleColor);
  ZORN_FIELD(t, hitmarkerColor);
  ZORN_FIELD(t, raycastCrosshair);
  ZORN_FIELD(t, pauseHidesCursor);
  ZORN_FIELD(t, showHelpText);
  ZORN_FIELD(t, showHealth);
  ZORN_FIELD(t, painLittle);
  ZORN_FIELD(t, painBig);
  ZORN_FIELD(t, painDrown);
  ZORN_FIELD(t, gasp);
  ZORN_FIELD(t, catchBreath);
  ZORN_FIELD(t, die);
  ZORN_FIELD(t, dieDrown);
  ZORN_FIELD(t, jumpfx);
  ZORN_FIELD(t, enterBulletTimeFx);
  ZORN_FIELD(t, exitBulletTimeFx);
  ZORN_FIELD(t, hitMarker);
  ZORN_FIELD(t, painFadeObj);
  ZORN_FIELD(t, levelLoadFadeObj);
  ZORN_FIELD(t, crosshair);
  ZORN_FIELD(t, hitmarker);
  ZORN_FIELD(t, healthText);
  ZORN_FIELD(t, hungerText);
  ZORN_FIELD(t, thirstText);
  ZORN_FIELD(t, ammoText1);
  ZORN_FIELD(t, ammoText2);
  ZORN_FIELD(t, helpText);
  ZORN_FIELD(t, hungerHud);
  ZORN_FIELD(t, thirstHud);
  ZORN_FIELD(t, waveText);
  ZORN_FIELD(t, waveTextShadow);
  ZORN_FIELD(t, warmupText);
  ZORN_FIELD(t, warmupTextShadow);
  t.message("Die", &FPSPlayer::Die)
      .message("ApplyDamage", &FPSPlayer::ApplyDamageMsg)
      .message("HealPlayer", &FPSPlayer::HealPlayerMsg)
      .message("UpdateHunger", &FPSPlayer::UpdateHunger)
      .message("UpdateThirst", &FPSPlayer::UpdateThirst)
      .message("UpdateHitTime", &FPSPlayer::UpdateHitTime)
      .message("ActivateBulletTime", &FPSPlayer::ActivateBulletTime)
      .message("RestartMap", &FPSPlayer::RestartMap);
}

namespace {
// The clock is narrowed to float to match the float timestamps it is stored in and compared with.
float Now() { return static_cast<float>(Time::time()); }

// The value a status text shows, on the text's own object; null without one.
template <class L, float L::*Field>
float* GuiValue(engine::Text* t) {
  L* link = t ? t->gameObject().GetComponent<L>() : nullptr;
  return link ? &(link->*Field) : nullptr;
}
float* HungerGui(engine::Text* t) { return GuiValue<HungerTextLink, &HungerTextLink::hungerGui>(t); }
float* ThirstGui(engine::Text* t) { return GuiValue<ThirstTextLink, &ThirstTextLink::thirstGui>(t); }

// The layer pairs whose contacts the player's rig never wants.
constexpr int kIgnoredLayerPairs[][2] = {
    {layers::kPlayer, layers::kShells},         {layers::kShells, layers::kShells},
    {layers::kWeaponModels, layers::kNoWeaponContact}, {layers::kWeaponModels, layers::kNpc},
    {layers::kWeaponModels, layers::kShells},   {layers::kWeaponModels, layers::kPlayer},
    {layers::kWeaponModels, layers::kSightBlockers}};
}  // namespace

// ---- links -------------------------------------------------------------------

namespace {
// The first object named `name`, active or not, depth first from the roots.
engine::GameObject* FindNamed(engine::Transform& t, std::string_view name) {
  // The object is tested before its children, so a parent wins over a descendant of the same name.
  if (t.gameObject().name == name) return &t.gameObject();
  for (engine::Transform* c : t.children())
    if (engine::GameObject* found = FindNamed(*c, name)) return found;
  return nullptr;
}
engine::GameObject* FindInScene(engine::World& world, std::string_view name) {
  for (engine::GameObject* root : world.roots())
    if (engine::GameObject* found = FindNamed(root->transform(), name)) return found;
  return nullptr;
}
}  // namespace

// Looked up afresh on each call, so a weapon switch needs no notice here. No weapon object, no
// inventory link and empty hands all give null, which callers must test.
HeldWeapon* FPSPlayer::currentWeapon() const {
  engine::GameObject* w = weaponObj.get();
  InventoryLink* inv = w ? w->GetComponent<InventoryLink>() : nullptr;
  return inv ? inv->currentWeapon() : nullptr;
}

AimLink* FPSPlayer::aim() const { return GetComponent<AimLink>(); }

InventoryLink* FPSPlayer::inventory() const {
  engine::GameObject* w = weaponObj.get();
  return w ? w->GetComponent<InventoryLink>() : nullptr;
}

// This is the transform carrying CameraControl, which need not be the engine's main camera.
engine::Transform* FPSPlayer::mainCamera() const { return CameraControlComponent ? &CameraControlComponent->transform() : nullptr; }

void FPSPlayer::LinkComponents() {
  InputComponent = GetComponent<InputControl>();
  FPSWalkerComponent = GetComponent<FPSRigidBodyWalker>();
  // The camera that follows this player: the main camera when it does,
  // else one in the player's own rig.
  CameraControl* cam = nullptr;
  if (engine::Camera* main = engine::Camera::main())
    if (auto* c = main->gameObject().GetComponent<CameraControl>(); c && c->playerObj.get() == &gameObject()) cam = c;
  if (!cam) {
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    std::vector<CameraControl*> found;
    root->gameObject().GetComponentsInChildren(found, true);
    for (CameraControl* c : found)
      if (c->playerObj.get() == &gameObject()) cam = c;
  }
  CameraControlComponent = cam;
  if (cam) {
    if (engine::Transform* camObj = cam->transform().parent()) {
      MouseLookComponent = camObj->gameObject().GetComponent<SmoothMouseLook>();
      if (auto* m = camObj->gameObject().GetComponent<KitMenuLink>()) menuComponent_ = dynamic_cast<engine::Component*>(m);
      if (auto* inv = camObj->gameObject().GetComponentInChildren<InventoryLink>(true))
        if (auto* c = dynamic_cast<engine::Component*>(inv)) weaponObj = &c->gameObject();
      if (auto* p = camObj->gameObject().GetComponentInChildren<PivotLink>(true))
        pivotComponent_ = dynamic_cast<engine::Component*>(p);
    }
  }
  NPCMgrObj = world().Find("NPC Manager");
}

void FPSPlayer::WarnOnce(Missing what, const char* text) {
  // Each Missing value owns one bit of warned_: DieSound is 2, so its bit is 4. Both death-sound
  // texts share that bit, so just the first of them is logged. The enum must not outgrow the bits
  // of an unsigned.
  const unsigned bit = 1u << static_cast<unsigned>(what);
  if (warned_ & bit) return;
  warned_ |= bit;
  Log::Warning(text);
}

void FPSPlayer::Start() {
  if (removeRootObject) {
    if (engine::Transform* root = transform().parent()) {
      // The list is copied because reparenting changes the root's own children during the loop.
      // The children, this player among them, must be moved out before the root is destroyed or
      // they would go with it.
      std::vector<engine::Transform*> children = root->children();
      for (engine::Transform* c : children) c->SetParent(root->parent(), true);
      world().Destroy(&root->gameObject());
    }
  }
  // Linking comes after the reparenting because the camera search walks the hierarchy as it now
  // stands.
  LinkComponents();

  // The pain overlay lends its colour to the flash.
  if (engine::GameObject* o = painFadeObj.get()) {
    // The overlay is switched on while its component and colour are read, then off again until
    // PainFlash needs it. Without an image PainColor keeps its white default.
    o->SetActive(true);
    painFadeComponent = o->GetComponent<PainFade>();
    if (engine::Image* img = painFadeComponent ? painFadeComponent->image() : nullptr)
      PainColor = img->color;
    o->SetActive(false);
  }

  std::vector<engine::AudioSource*> sources;
  gameObject().GetComponents(sources);
  // The first source carries the player's own sounds and the second is kept for the hit marker, so
  // neither has to share. An object with one source gets one more; an object with two or more gets
  // none.
  while (sources.size() < 2) {
    auto* s = gameObject().AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    sources.push_back(s);
  }
  otherfx = sources[0];
  hitmarkfx = sources[1];
  for (engine::AudioSource* s : sources) s->spatialBlend = 0;

  // The time scale is global, so a freeze or slow motion left from before must not carry over into
  // this start.
  Time::SetTimeScale(1);
  // This is the full-speed physics step that BulletTime multiplies by the time scale and OnDestroy
  // puts back, so it has to be read before slow motion shortens it.
  initialFixedTime = Time::fixedDeltaTime();
  usePressTime = 0;
  useReleaseTime = -8;

  for (const auto& pair : kIgnoredLayerPairs) engine::Physics::IgnoreLayerCollision(pair[0], pair[1], true);

  if (engine::GameObject* f = levelLoadFadeObj.get()) levelLoadFadeRef = f->GetComponent<LevelLoadFade>();
  if (LevelLoadFade* fade = levelLoadFadeRef.get()) fade->FadeAndLoadLevel(engine::Color::Black(), 1.5f, true);

  StartHud();
}

void FPSPlayer::StartHud() {
  engine::SetActive(helpText, showHelpText);
  if (engine::Image* c = crosshair.get()) {
    c->SetEnabled(crosshairEnabled);
    c->sprite = aimingReticle;
    crosshairStartAlpha_ = reticleColor.a;
  }
  if (engine::Image* h = hitmarker.get()) {
    h->sprite = hitmarkerReticle;
    h->SetEnabled(false);
  }
  if (engine::Text* t = healthText.get()) {
    healthTextColor_ = t->color;
    t->SetEnabled(showHealth);
  }
  if (engine::Text* t = hungerText.get()) hungerTextColor_ = t->color;
  if (engine::Text* t = thirstText.get()) thirstTextColor_ = t->color;
  ShowMeterHud(usePlayerHunger, usePlayerThirst);
  ShowHealth(40);
  ShowMeter(hungerText.get(), HungerGui(hungerText.get()), hungerPoints, hungerTextColor_);
  ShowMeter(thirstText.get(), ThirstGui(thirstText.get()), thirstPoints, thirstTextColor_);

  // The wave texts belong to the scene's HUD; unset, they are taken by name.
  const std::pair<engine::Ref<engine::GameObject>*, const char*> waveTexts[] = {
      {&waveText, "Wave Text"}, {&waveTextShadow, "Wave Text Shadow"},
      {&warmupText, "Warmup Text"}, {&warmupTextShadow, "Warmup Text Shadow"}};
  const bool waves = engine::Prefs::GetInt("Game Type", 0) == 2;
  for (const auto& [ref, name] : waveTexts) {
    if (!*ref) *ref = FindInScene(world(), name);
    engine::SetActive(*ref, waves);
  }
}

// Before Start has run, initialFixedTime is merely its default and says nothing about the engine's
// step, hence the started() test.
void FPSPlayer::OnDestroy() {
  // Slow motion shortens the physics step; the next scene gets it back.
  if (started() && initialFixedTime > 0 && Time::fixedDeltaTime() != initialFixedTime)
    Time::SetFixedDeltaTime(initialFixedTime);
}

// ---- sounds and feedback -----------------------------------------------------

void FPSPlayer::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
  // The sounds share one source, so a new clip takes the place of the one before it. A null clip
  // returns early and leaves the source as it was.
  engine::AudioSource* s = otherfx.get();
  if (!clip || !s) return;
  s->clip = clip;
  s->volume = 1;
  s->Play();
}

void FPSPlayer::ShowHealth(int redAt) {
  engine::Text* t = healthText.get();
  if (!t) return;
  if (float* gui = GuiValue<HealthTextLink, &HealthTextLink::healthGui>(t))
    *gui = static_cast<float>(engine::RoundToInt(hitPoints));
  t->color = hitPoints <= static_cast<float>(redAt) ? engine::Color::Red()
             : hitPoints <= 40                     ? engine::Color{1, 0.92f, 0.016f, 1}
                                                   : healthTextColor_;
}

void FPSPlayer::ShowMeter(engine::Text* t, float* gui, float points, const engine::Color& normal) {
  if (!t) return;
  if (gui) *gui = static_cast<float>(engine::RoundToInt(points));
  t->color = points <= 65 ? normal : points <= 85 ? engine::Color{1, 0.92f, 0.016f, 1} : engine::Color::Red();
}

void FPSPlayer::PainFlash(float alphaRaise) {
  PainFade* fade = painFadeComponent.get();
  if (!fade) {
    WarnOnce(Missing::PainOverlay, "FPSPlayer: no pain overlay object with PainFade (painFadeObj); hits show no flash");
    return;
  }
  // Start leaves the overlay inactive, so it has to be activated before the fade begins.
  engine::SetActive(painFadeObj, true);
  engine::Color c = PainColor;
  // The alpha is raised on a copy, so repeated hits do not make PainColor itself more opaque.
  c.a += alphaRaise;
  fade->FadeIn(c, 0.75f);
}

void FPSPlayer::CameraKick(float damage, bool blocked, bool aimingNonBlocking) {
  if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return;
  engine::Transform* cam = mainCamera();
  if (!cam) return;
  // Small values are pushed out to 50 so that a kick is noticeable: 20 becomes 50, -30 becomes
  // -50, and 0 stays 0.
  auto kick = [] {
    int v = engine::Random::Range(-100, 100);
    if (v > 0 && v < 50) v = 50;
    if (v < 0 && v > -50) v = -50;
    return static_cast<float>(v);
  };
  const float a = kick();
  const float b = kick();
  const Vector3 target = cam->localEulerAngles() - Vector3(a, b, 0);
  // k is the share of the turn towards the target that is applied at once. With the default 0.016
  // the divisor is 0.16, so a hit of 10 gives 62.5, and even a third of that is capped at 0.15.
  // With an amount of 50, a hit of 30 gives 0.06, or 0.02 while aiming. An amount of zero turns
  // off the kick of unblocked hits and avoids the division.
  float k = painScreenKickAmt > 0 ? damage / (painScreenKickAmt * 10) : 0;
  if (blocked)
    k = 0.025f;
  else if (aimingNonBlocking)
    k /= 3;
  k = engine::Clamp(k, 0.0f, 0.15f);
  cam->SetLocalRotation(glm::slerp(cam->localRotation(), engine::Euler(target), k));
}

void FPSPlayer::ShowBlock() {
  engine::GameObject* fx = blockParticles.get();
  engine::Transform* cam = mainCamera();
  if (!fx || !cam) return;
  Vector3 pos;
  // In third person the effect sits in front of the body, raised by half a unit. Otherwise it
  // starts from the camera, and the camera's own distances are added to the offset.
  if (CameraControlComponent && CameraControlComponent->thirdPersonActive)
    pos = transform().position() + cam->forward() * blockParticlesPos + transform().up() * 0.5f;
  else
    pos = cam->position() +
          cam->forward() * (blockParticlesPos + (CameraControlComponent ? CameraControlComponent->zoomDistance +
                                                                              CameraControlComponent->currentDistance
                                                                        : 0.0f));
  fx->transform().SetPosition(pos);
  std::vector<engine::ParticleSystem*> systems;
  fx->GetComponentsInChildren(systems, true);
  // Systems on the effect's root object are skipped; just those on its children burst.
  for (engine::ParticleSystem* p : systems)
    if (&p->gameObject() != fx) p->Burst();
}

// ---- damage, healing, meters -------------------------------------------------

void FPSPlayer::ApplyDamage(float damage, engine::Transform* attacker, bool melee) {
  if (dead()) {
    if (!showHpUnderZero) hitPoints = 0;
    return;
  }
  const float now = Now();
  HeldWeapon* w = currentWeapon();
  const bool blockingWeapon = w && w->zoomIsBlock;
  bool blocked = false;
  if (attacker && blockingWeapon && w->blockDefenseAmt > 0 && zoomed && (melee || !w->onlyBlockMelee) &&
      now > w->shootStartTime + w->fireRate) {
    Vector3 to = attacker->position() - transform().position();
    const float len = glm::length(to);
    blockAngle = len > 0 ? glm::dot(to / len, transform().forward()) : 0;
    if (blockAngle > w->blockCoverage) {
      if (engine::AudioSource* s = otherfx.get(); s && w->blockSound) {
        s->clip = w->blockSound;
        s->volume = 1;
        s->Play();
      }
      ShowBlock();
      damage *= 1 - w->blockDefenseAmt;
      blockState = blocked = true;
    }
  }

  timeLastDamaged = now;
  if (!invulnerable) hitPoints -= damage;
  ShowHealth(30);
  if (!blocked) PainFlash(engine::Random::Range(0.0f, 0.1f));

  if (gotHitTimer < now) {
    const char* chosen = nullptr;
    std::shared_ptr<const engine::AudioClip> clip;
    if (HoldingBreath()) {
      clip = painDrown;
      chosen = "painDrown";
    } else if (!blocked && !(painLittle && painBig)) {
      WarnOnce(Missing::PainSounds, "FPSPlayer: painLittle or painBig is not set; hits play no pain sound");
    } else if (!blocked) {
      const bool big = damage > 30 || hitPoints < 40;
      clip = big ? painBig : painLittle;
      chosen = big ? "painBig" : "painLittle";
    }
    if (chosen) {
      PlaySound(clip);
      engine::trace::Emit(kinds::PlayerPain, {{"clip", chosen}, {"damage", damage}});
    }
    gotHitTimer = now + engine::Random::Range(0.5f, 0.75f);
  }

  CameraKick(damage, blocked, zoomed && !blockingWeapon);
  if (blockingWeapon) {
    if (w->hitCancelsBlock) zoomed = false;
  } else {
    blockState = false;
  }

  if (engine::trace::On()) {
    const engine::Transform* from = attacker ? attacker : hazardSource_;
    const std::string source = from ? from->gameObject().Path() : std::string(damageSource_);
    engine::trace::Emit(kinds::PlayerDamage,
                        {{"amount", damage},
                         {"source", source},
                         {"how", damageHow_},
                         {"blocked", blocked},
                         {"left", hitPoints}});
  }
  if (hitPoints < 1) SendMessage("Die");
}

void FPSPlayer::ReceiveDamage(const DamageHit& hit) {
  static constexpr const char* kHowNames[] = {"shot", "melee", "arrow", "blast", "fall", "hazard", "crush"};
  damageHow_ = kHowNames[static_cast<int>(hit.how)];
  if (hit.how == HitKind::Fall) {
    damageSource_ = "fall";
    ApplyDamage(hit.damage, nullptr, false);
  } else if (hit.how == HitKind::Hazard || hit.how == HitKind::Crush) {
    // A volume is the source the trace names, never an attacker a block
    // could turn away; a hazard without one is the body's own drowning.
    hazardSource_ = hit.attacker.get();
    if (!hazardSource_) damageSource_ = "drowning";
    ApplyDamage(hit.damage, nullptr, false);
  } else {
    ApplyDamage(hit.damage, hit.attacker.get(), hit.melee());
  }
  hazardSource_ = nullptr;
  damageSource_ = "none";
  damageHow_ = "none";
}

void FPSPlayer::HealPlayer(float amount, bool hungerThirst) {
  if (dead()) return;
  const float before = hitPoints;
  if (hitPoints + amount > maximumHitPoints) {
    hitPoints = maximumHitPoints;
  } else if (amount > 0 || hungerThirst) {
    hitPoints += amount;
  } else {
    ApplyDamage(-amount, nullptr, false);
    return;
  }
  ShowHealth(25);
  if (hitPoints > before)
    engine::trace::Emit(kinds::PlayerHeal, {{"amount", hitPoints - before}, {"left", hitPoints}});
  else if (hitPoints < before && engine::trace::On())
    engine::trace::Emit(kinds::PlayerDamage,
                        {{"amount", before - hitPoints},
                         {"source", damageSource_},
                         {"how", damageHow_},
                         {"blocked", false},
                         {"left", hitPoints}});
}

void FPSPlayer::ShowMeterHud(bool hunger, bool thirst) {
  engine::SetActive(hungerHud, hunger);
  engine::SetActive(thirstHud, thirst);
  if (engine::Text* t = hungerText.get()) t->SetEnabled(hunger);
  if (engine::Text* t = thirstText.get()) t->SetEnabled(thirst);
}

void FPSPlayer::UpdateHunger(float amount) {
  if (dead()) return;
  hungerPoints = std::max(std::min(hungerPoints + amount, maxHungerPoints), 0.0f);
  ShowMeter(hungerText.get(), HungerGui(hungerText.get()), hungerPoints, hungerTextColor_);
  lastHungerTime = Now();
}

void FPSPlayer::UpdateThirst(float amount) {
  if (dead()) return;
  thirstPoints = std::max(std::min(thirstPoints + amount, maxThirstPoints), 0.0f);
  ShowMeter(thirstText.get(), ThirstGui(thirstText.get()), thirstPoints, thirstTextColor_);
  lastThirstTime = Now();
}

void FPSPlayer::UpdateHitTime() { hitTime = Now(); }

// ---- death -------------------------------------------------------------------

void FPSPlayer::Die() {
  // One loss per death, however many hits, ticks or messages follow.
  if (deathHandled_) return;
  deathHandled_ = true;
  ++deaths_;
  FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
  const bool drowned = walker && walker->drowning;
  engine::trace::Emit(kinds::PlayerDeath, {{"drowned", drowned}, {"left", hitPoints}});
  GameManager::Instance().GameLoose(0, {&gameObject(), {}});
  bulletTimeActive = false;
  if (!(drowned ? dieDrown : die))
    WarnOnce(Missing::DieSound, drowned ? "FPSPlayer: dieDrown is not set; the death is silent"
                                        : "FPSPlayer: die is not set; the death is silent");
  PlaySound(drowned ? dieDrown : die);
  if (walker) {
    walker->inputX = walker->inputY = 0;
    walker->cancelSprint = true;
  }
  if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
    fade->StopFades();
    fade->FadeAndLoadLevel(engine::Color::Black(), 1.2f, false);
  } else {
    WarnOnce(Missing::Fade, "FPSPlayer: no fade object with LevelLoadFade (levelLoadFadeObj); death does not fade to black");
  }
}

// ---- slow motion -------------------------------------------------------------

void FPSPlayer::ActivateBulletTime(float duration) {
  // A second call during slow motion is ignored; it neither extends nor restarts the running one.
  if (bulletTimeActive) return;
  StartRoutine("BulletTime", BulletTimeFor(duration));
}

engine::Routine FPSPlayer::BulletTimeFor(float duration) {
  bulletTimeActive = true;
  const double start = Time::time();
  while (Time::time() < start + duration) co_await engine::Wait(0.1f);
  bulletTimeActive = false;
}

}  // namespace game
