#pragma once
// A body of water: a trigger volume whose box is the water, its top the
// surface. Each physics step the player's body stays in it, the walker
// learns whether it wades, swims, is under the surface and holds its breath;
// leaving (or the player object going inactive) clears all of that. Falling
// or jumping in splashes, and so do loose objects dropped in; a swimmer on
// the surface leaves ripples standing still and a trail moving. While the
// camera is under the surface the view changes: fog, ambient light and sun
// take their underwater values, the surface planes swap, bubbles rise, the
// caustics light plays and the above-water sounds pause.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/render/render_settings.h"

namespace engine {
class AudioSource;
class Collider;
class Light;
class ParticleSystem;
class Transform;
struct AudioClip;
struct Texture;
}  // namespace engine

namespace game {

class CameraControl;
class FPSRigidBodyWalker;
class Footsteps;
class PlayerWeapons;

// Scene fields.
struct WaterZoneTuning {
  std::shared_ptr<const engine::AudioClip> underwaterSound;  // looped under water at 0.8
  std::vector<engine::Ref<engine::AudioSource>> aboveWaterAudioSources;  // paused under water
  engine::Ref<engine::Transform> waterPlane;     // the surface seen from below; shown under water only
  engine::Ref<engine::Transform> waterPlaneTop;  // the surface seen from above; hidden under water
  float rippleEmitDelay = 0.5f;                  // seconds between ripple bursts
  bool changeSunlightColor = false;
  engine::Ref<engine::Light> SunlightObj;  // when unset: the first active directional light
  engine::Color underwaterSunightColor{0.15f, 0.32f, 0.4f, 1};
  bool underwaterLightEnabled = false;
  engine::Color underwaterLightColor{0.15f, 0.32f, 0.4f, 1};
  bool useCausticsLight = false;
  engine::Ref<engine::Light> causticsLight;
  int fps = 30;  // caustics frames per second
  std::vector<std::shared_ptr<const engine::Texture>> frames;
  bool underwaterFogEnabled = false;
  engine::FogMode underwaterFogMode = engine::FogMode::Linear;
  engine::Color underwaterFogColor{0.15f, 0.32f, 0.4f, 1};  // also tints the muzzle flash under water
  float underwaterFogDensity = 0.15f;
  float underwaterLinearFogStart = 0;
  float underwaterLinearFogEnd = 15;
};

class WaterZone : public engine::Component, public WaterZoneTuning {
 public:
  static constexpr const char* kTypeName = "WaterZone";
  static void Reflect(engine::TypeBuilder<WaterZone>& t);

  // ---- links, found at start ----
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<Footsteps> FootstepsComponent;
  engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
  engine::Ref<engine::GameObject> playerObj, weaponObj;
  engine::Ref<engine::GameObject> waterSplash;
  engine::Ref<engine::ParticleSystem> rippleEffect, bubblesEffect, splashTrail;

  // ---- live state ----
  bool swimTimeState = false;  // swimStartTime already taken for this stay
  engine::AudioSource* audioSource = nullptr;
  float underwaterYpos = 0;
  double rippleEmitTime = 0;
  float particlesYPos = 0, particleForwardPos = 0;
  engine::Vector3 splashPos{0, 0, 0};
  double lastSplashTime = 0;
  engine::Vector3 trailPos{0, 0, 0};
  double splashTrailTime = 0;
  engine::Color origSunightColor;
  int index = 0;  // caustics frame
  bool effectsState = false;
  // The scene's fog and ambient light, read at start and put back on surfacing.
  bool fogEnabled = false;
  engine::FogMode origFogMode = engine::FogMode::Linear;
  engine::Color origFogColor, origLightColor;
  float origFogDensity = 0, origLinearFogStart = 0, origLinearFogEnd = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The player's body `col` is in the water this step.
  void EnterWater(engine::Collider& col);
  void StartUnderwaterEffects();
  void StopUnderwaterEffects();
  // The next caustics frame.
  void NextFrame();
  // The height of the surface (the top of the volume's box).
  float Surface() const;

 private:
  void ResetWalker();
  // The player's body left (or the player object went inactive).
  void LeaveWater(const engine::Vector3& at);
  void Splash(engine::Collider& other);
  void SurfaceEffects(FPSRigidBodyWalker& w, float surface, double now);
  void Bubbles(float surface);
  void TraceState(const char* state, const engine::Vector3& at) const;
  CameraControl* Control() const;

  engine::Collider* volume_ = nullptr;
  bool playerInside_ = false;  // between the body's entry and its exit
  engine::Ref<engine::Transform> mainCamTransform_;
  engine::Ref<CameraControl> control_;
};

}  // namespace game
