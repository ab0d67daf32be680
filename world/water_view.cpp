// WaterZone: the view under the surface (fog, light, sun, surface planes,
// caustics, bubbles, sounds), switched by where the camera is.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/player_weapons.h"
#include "world/trace_kinds.h"
#include "world/water_zone.h"

namespace game {

namespace {

void Show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void WaterZone::StartUnderwaterEffects() {
  engine::GameObject* bubbles = bubblesEffect ? &bubblesEffect->gameObject() : nullptr;
  if (!effectsState) {
    if (audioSource) audioSource->Play();
    for (const auto& source : aboveWaterAudioSources)
      if (engine::AudioSource* s = source.get()) s->Pause();
    Show(bubbles, true);
    if (PlayerWeapons* weapons = PlayerWeaponsComponent.get()) {
      weapons->waterMuzzleFlashColor.r = underwaterFogColor.r;
      weapons->waterMuzzleFlashColor.g = underwaterFogColor.g;
      weapons->waterMuzzleFlashColor.b = underwaterFogColor.b;
    }
    engine::RenderSettings& render = engine::RenderSettings::Of(gameObject().world());
    if (underwaterFogEnabled) {
      render.fog = true;
      render.fogColor = underwaterFogColor;
      render.fogDensity = underwaterFogDensity;
      render.fogMode = underwaterFogMode;
      render.fogStartDistance = underwaterLinearFogStart;
      render.fogEndDistance = underwaterLinearFogEnd;
    }
    if (underwaterLightEnabled) render.ambientLight = underwaterLightColor;
    if (engine::Light* sun = SunlightObj.get(); sun && changeSunlightColor) sun->color = underwaterSunightColor;
    if (engine::Transform* plane = waterPlane.get()) Show(&plane->gameObject(), true);
    if (engine::Light* caustics = causticsLight.get(); caustics && useCausticsLight)
      Show(&caustics->gameObject(), true);
    if (engine::Transform* top = waterPlaneTop.get()) Show(&top->gameObject(), false);
    if (CameraControl* control = Control()) control->viewUnderwater = true;
    effectsState = true;
    if (engine::trace::On()) engine::trace::Emit(kinds::Underwater, {{"object", gameObject().Path()}, {"on", true}});
  }
  // The underside of the surface follows the diver, so it always covers the view.
  const FPSRigidBodyWalker* w = FPSWalkerComponent.get();
  if (engine::Transform* plane = waterPlane.get(); plane && w && w->holdingBreath) {
    const engine::Vector3 body = w->transform().position();
    plane->SetPosition({body.x, underwaterYpos, body.z});
  }
  Bubbles(Surface());
}

void WaterZone::Bubbles(float surface) {
  engine::ParticleSystem* bubbles = bubblesEffect.get();
  const engine::Transform* cam = mainCamTransform_.get();
  if (!bubbles || !cam) return;
  const engine::Vector3 eye = cam->position();
  if (surface - 1.04f > eye.y) {
    particlesYPos = eye.y;
    particleForwardPos = 3.25f;
  } else {
    particlesYPos = surface - 1.04f;
    particleForwardPos = 0;
  }
  bubbles->Burst();
  bubbles->transform().SetPosition(engine::Vector3(eye.x, particlesYPos, eye.z) + cam->forward() * particleForwardPos);
}

void WaterZone::StopUnderwaterEffects() {
  if (!effectsState) return;
  if (audioSource) audioSource->Pause();
  for (const auto& source : aboveWaterAudioSources)
    if (engine::AudioSource* s = source.get()) s->Play();
  if (bubblesEffect) Show(&bubblesEffect->gameObject(), false);
  engine::RenderSettings& render = engine::RenderSettings::Of(gameObject().world());
  render.fog = fogEnabled;
  render.fogColor = origFogColor;
  render.fogDensity = origFogDensity;
  render.fogMode = origFogMode;
  render.fogStartDistance = origLinearFogStart;
  render.fogEndDistance = origLinearFogEnd;
  render.ambientLight = origLightColor;
  if (engine::Light* sun = SunlightObj.get(); sun && changeSunlightColor) sun->color = origSunightColor;
  if (engine::Transform* plane = waterPlane.get()) Show(&plane->gameObject(), false);
  if (engine::Light* caustics = causticsLight.get(); caustics && useCausticsLight) Show(&caustics->gameObject(), false);
  if (engine::Transform* top = waterPlaneTop.get()) Show(&top->gameObject(), true);
  if (CameraControl* control = Control()) control->viewUnderwater = false;
  effectsState = false;
  if (engine::trace::On()) engine::trace::Emit(kinds::Underwater, {{"object", gameObject().Path()}, {"on", false}});
}

void WaterZone::NextFrame() {
  engine::Light* light = causticsLight.get();
  if (!useCausticsLight || !light || frames.empty() || !light->gameObject().activeInHierarchy() || !light->enabled())
    return;
  index = (index + 1) % int(frames.size());
  light->cookie = frames[size_t(index)];
}

}  // namespace game
