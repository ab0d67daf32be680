// WaterZone: the links, the walker's water flags, splashes, ripples and the
// trail. The underwater view is in water_view.cpp.
#include "world/water_zone.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"
#include "player/camera_control.h"
#include "player/footsteps.h"
#include "player/fps_rigid_body_walker.h"
#include "player/main_player.h"
#include "weapons/play_clip_at.h"
#include "weapons/player_weapons.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_effects.h"
#include "world/trace_kinds.h"

namespace game {

namespace {

// Loose objects that splash when dropped in (a dead body's chest too).
bool SplashesLoose(const engine::GameObject& o) {
  return o.CompareTag("Usable") || o.CompareTag("Metal") || o.CompareTag("Wood") || o.CompareTag("Glass") ||
         o.CompareTag("Flesh") || o.name == "Chest";
}

}  // namespace

void WaterZone::Reflect(engine::TypeBuilder<WaterZone>& t) {
  ZORN_FIELD(t, underwaterSound);
  ZORN_FIELD(t, aboveWaterAudioSources);
  ZORN_FIELD(t, waterPlane);
  ZORN_FIELD(t, waterPlaneTop);
  ZORN_FIELD(t, rippleEmitDelay);
  ZORN_FIELD(t, changeSunlightColor);
  ZORN_FIELD(t, SunlightObj);
  ZORN_FIELD(t, underwaterSunightColor);
  ZORN_FIELD(t, underwaterLightEnabled);
  ZORN_FIELD(t, underwaterLightColor);
  ZORN_FIELD(t, useCausticsLight);
  ZORN_FIELD(t, causticsLight);
  ZORN_FIELD(t, fps);
  ZORN_FIELD(t, frames);
  ZORN_FIELD(t, underwaterFogEnabled);
  ZORN_FIELD(t, underwaterFogMode);
  ZORN_FIELD(t, underwaterFogColor);
  ZORN_FIELD(t, underwaterFogDensity);
  ZORN_FIELD(t, underwaterLinearFogStart);
  ZORN_FIELD(t, underwaterLinearFogEnd);
}

CameraControl* WaterZone::Control() const { return control_.get(); }

float WaterZone::Surface() const { return volume_ ? volume_->bounds().max().y : transform().position().y; }

void WaterZone::Start() {
  volume_ = GetComponent<engine::Collider>();
  // Found as every gameplay component finds the player: also while a drop or
  // a cut-scene holds the rig (switched off) at the level's start.
  if (CameraControl* control = MainCameraControl(gameObject().world())) {
    mainCamTransform_ = &control->transform();
    control_ = control;
    if (engine::Transform* parent = control->transform().parent()) {
      FootstepsComponent = parent->gameObject().GetComponent<Footsteps>();
      // The weapon object rides under the camera object (the vitals link it
      // in their own start, which may come after this one).
      PlayerWeaponsComponent = parent->gameObject().GetComponentInChildren<PlayerWeapons>(true);
    }
  }
  if (CameraControl* control = Control()) playerObj = control->playerObj;
  if (engine::GameObject* p = playerObj.get()) FPSWalkerComponent = p->GetComponent<FPSRigidBodyWalker>();
  if (PlayerWeapons* weapons = PlayerWeaponsComponent.get()) weaponObj = &weapons->gameObject();
  if (const WeaponEffects* fx = WeaponEffects::instance()) {
    waterSplash = fx->waterSplash;
    rippleEffect = fx->rippleEffect;
    bubblesEffect = fx->bubblesEffect;
    splashTrail = fx->splashTrail;
  }
  // The lean collider leans out of the body and must not wade on its own.
  if (const FPSRigidBodyWalker* w = FPSWalkerComponent.get(); w && volume_) {
    engine::Collider* lean = w->leanCol();
    if (!lean && w->leanObj) lean = w->leanObj->GetComponent<engine::Collider>();  // the walker starts later
    if (lean) engine::Physics::IgnoreCollision(*volume_, *lean);
  }

  audioSource = gameObject().AddComponent<engine::AudioSource>();
  audioSource->playOnAwake = false;
  audioSource->clip = underwaterSound;
  audioSource->loop = true;
  audioSource->volume = 0.8f;

  const engine::RenderSettings& scene = engine::RenderSettings::Of(gameObject().world());
  fogEnabled = scene.fog;
  origFogColor = scene.fogColor;
  origFogDensity = scene.fogDensity;
  origFogMode = scene.fogMode;
  origLinearFogStart = scene.fogStartDistance;
  origLinearFogEnd = scene.fogEndDistance;
  origLightColor = scene.ambientLight;

  if (!SunlightObj) SunlightObj = engine::Light::FirstActiveDirectional(gameObject().world());
  if (const engine::Light* sun = SunlightObj.get()) origSunightColor = sun->color;

  if (engine::Transform* plane = waterPlane.get()) {
    plane->gameObject().SetActive(false);
    underwaterYpos = plane->position().y;
  }
  if (engine::Light* caustics = causticsLight.get(); caustics && useCausticsLight)
    caustics->gameObject().SetActive(false);
  if (engine::Transform* top = waterPlaneTop.get()) top->gameObject().SetActive(true);

  ResetWalker();
  if (!frames.empty() && fps > 0) {
    NextFrame();
    InvokeRepeating("NextFrame", &WaterZone::NextFrame, 1.0f / float(fps), 1.0f / float(fps));
  }
}

void WaterZone::ResetWalker() {
  swimTimeState = false;
  FPSRigidBodyWalker* w = FPSWalkerComponent.get();
  if (!w) return;
  w->inWater = w->swimming = w->belowWater = w->holdingBreath = false;
  w->canWaterJump = true;
}

void WaterZone::Update() {
  const engine::GameObject* p = playerObj.get();
  if (!p || !p->activeInHierarchy()) {
    LeaveWater(p ? p->transform().position() : transform().position());
    StopUnderwaterEffects();
    return;
  }
  const engine::Transform* cam = mainCamTransform_.get();
  if (!cam || !volume_) return;
  const engine::Vector3 eye = cam->position() - cam->up() * 0.2f;
  if (volume_->bounds().Contains(eye)) StartUnderwaterEffects();
  else StopUnderwaterEffects();
}

void WaterZone::TraceState(const char* state, const engine::Vector3& at) const {
  if (!engine::trace::On()) return;
  const kinds::TracePosition pos(at);
  engine::trace::Emit(kinds::Water, {{"object", gameObject().Path()}, {"state", state}, {"position", pos.view()}});
}

void WaterZone::EnterWater(engine::Collider& col) {
  if (!col.gameObject().CompareTag("Player")) return;
  FPSRigidBodyWalker* w = FPSWalkerComponent.get();
  if (!w) return;
  const double now = engine::Time::time();
  const engine::Vector3 body = w->transform().position();
  w->inWater = true;
  const engine::Collider* first = col.gameObject().GetComponent<engine::Collider>();
  const float top = (first ? *first : col).bounds().max().y;
  const float surface = Surface();
  if (top - 0.95f <= surface) {
    if (!w->swimming) TraceState("swim", body);
    w->swimming = true;
    if (!swimTimeState) {
      w->swimStartTime = now;
      swimTimeState = true;
    }
    w->belowWater = top - 0.9f <= surface;
  } else {
    w->swimming = false;
  }
  if (w->eyePos().y <= surface) {
    if (!w->holdingBreath) {
      w->diveStartTime = now;
      w->holdingBreath = true;
      TraceState("dive", body);
    }
    return;
  }
  if (w->holdingBreath) TraceState("surface", body);
  w->holdingBreath = false;
  SurfaceEffects(*w, surface, now);
}

void WaterZone::SurfaceEffects(FPSRigidBodyWalker& w, float surface, double now) {
  const engine::GameObject* p = playerObj.get();
  const engine::Vector3 at = p ? p->transform().position() : w.transform().position();
  const engine::Vector3 onSurface(at.x, surface + 0.0005f, at.z);
  if (w.inputY == 0 && w.inputX == 0) {
    engine::ParticleSystem* ripple = rippleEffect.get();
    if (!ripple) return;
    ripple->transform().SetPosition(onSurface);
    if (now > rippleEmitTime + rippleEmitDelay) {
      ripple->Burst();
      rippleEmitTime = now;
      TraceState("ripple", onSurface);
    }
  } else if (now > splashTrailTime + 0.075) {
    trailPos = onSurface;
    engine::ParticleSystem* trail = splashTrail.get();
    if (trail) {
      trail->transform().SetPosition(trailPos);
      trail->Burst();
    }
    splashTrailTime = now;
    TraceState("trail", trailPos);
  }
}

void WaterZone::OnTriggerStay(engine::Collider& other) { EnterWater(other); }

void WaterZone::OnTriggerEnter(engine::Collider& other) { Splash(other); }

void WaterZone::Splash(engine::Collider& other) {
  const double now = engine::Time::time();
  const engine::Transform& t = other.transform();
  const float surface = Surface();
  const bool isPlayer = other.gameObject().CompareTag("Player");
  const Footsteps* steps = FootstepsComponent.get();
  if (isPlayer) {
    const FPSRigidBodyWalker* w = FPSWalkerComponent.get();
    if (!playerInside_) TraceState("enter", t.position());
    playerInside_ = true;
    const bool falling = w && (w->jumping || !w->grounded);  // walking in makes none
    EnterWater(other);
    if (!falling) return;
    if (steps && steps->waterLand) PlayClipAt(steps->waterLand, t.position(), 1, 0, 1, 1, 500);
  } else {
    if (!SplashesLoose(other.gameObject()) || t.position().y <= surface - 0.4f || now <= lastSplashTime + 0.6)
      return;
    if (steps && steps->waterLand) PlayClipAt(steps->waterLand, t.position(), 1, 1, 1, 1, 500);
  }
  splashPos = engine::Vector3(t.position().x, surface + 0.01f, t.position().z);
  if (engine::GameObject* splash = waterSplash.get()) {
    splash->transform().SetPosition(splashPos);
    for (engine::Transform* child : splash->transform().children())
      if (auto* ps = child->gameObject().GetComponent<engine::ParticleSystem>()) ps->Burst();
  }
  lastSplashTime = now;
  TraceState("splash", splashPos);
}

void WaterZone::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  LeaveWater(other.transform().position());
}

void WaterZone::LeaveWater(const engine::Vector3& at) {
  if (playerInside_) TraceState("leave", at);
  playerInside_ = false;
  ResetWalker();
}

}  // namespace game
