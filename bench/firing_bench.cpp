// One frame of the player holding the trigger of an automatic rifle: the
// fire decision, the shot clock, the casts, the hit on a target and its
// surface effects, on the shipped player rig.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/clone.h"
#include "engine/scene/prefab_asset.h"
#include "engine/services/application.h"
#include "framework/damage.h"
#include "weapons/range_target.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"

namespace {

// The size is applied as the object's scale, and the collider keeps its default dimensions. The
// object is returned so that callers can add components.
engine::GameObject* Box(engine::World& w, engine::Vector3 at, engine::Vector3 size, int layer, const char* tag) {
  engine::GameObject* o = w.CreateObject("Box");
  o->transform().SetPosition(at);
  o->transform().SetLocalScale(size);
  o->SetLayer(layer);
  o->tag = tag;
  o->AddComponent<engine::BoxCollider>();
  return o;
}

void BM_AutomaticRifleFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  // The bench is built from the source tree: its assets are beside it.
  engine::Input::LoadDefaultBindings();
  engine::World w;
  // Centred at -0.5 with a height of 1, the ground has its top at y = 0. The target below spans y
  // 0.4 to 3.4, with its near face at z 9.75.
  Box(w, {0, -0.5f, 0}, {40, 1, 60}, game::layers::kLevelObjects, "Dirt");
  Box(w, {0, 1.9f, 10}, {3, 3, 0.5f}, game::layers::kNpc, "Flesh")->AddComponent<game::RangeTarget>();
  w.CreateObject("Effects")->AddComponent<game::WeaponEffects>();
  std::string err;
  auto rig = engine::AssetTraits<engine::Prefab>::Load("templates/PlayerRig.json", err);
  engine::GameObject* r = rig ? engine::InstantiatePrefab(w, *rig) : nullptr;
  // A failed load and a failed instantiation both end here, before any timing.
  if (!r) {
    state.SkipWithError(err.c_str());
    return;
  }
  engine::GameObject* holder = w.CreateObject("Weapons");
  holder->transform().SetParent(r->transform().Find("Camera Object/Weapon Rig"), false);
  for (int i = 0; i < 3; ++i) holder->AddComponent<engine::AudioSource>()->playOnAwake = false;
  engine::GameObject* g = w.CreateObject("Rifle");
  g->transform().SetParent(&holder->transform(), false);
  auto* rifle = g->AddComponent<game::WeaponBehavior>();
  rifle->fireSnd = engine::AudioClip::Make("shot", 0.3f);
  // All layer bits are set except the player's and the lean collider's.
  rifle->bulletMask = ~((1 << game::layers::kPlayer) | (1 << game::layers::kLeanCollider));
  // A magazine this large keeps the rifle from running empty during the run.
  rifle->bulletsPerClip = 1000000;
  rifle->bulletsLeft = 1000000;
  rifle->shotSpread = 0.01f;
  rifle->useRecoilIncrease = true;
  // 2.5 s of play with the trigger up, then half a second of firing, both untimed, so measurement
  // begins in sustained fire.
  for (int i = 0; i < 150; ++i) w.Frame(1.0f / 60);
  engine::Input::SetButton("Fire", true);
  for (int i = 0; i < 30; ++i) w.Frame(1.0f / 60);
  const int before = rifle->bulletsLeft;
  for (auto _ : state) w.Frame(1.0f / 60);
  // Rounds used divided by timed frames: 100 rounds over 1000 frames would give 0.1.
  state.counters["shots/frame"] = double(before - rifle->bulletsLeft) / double(state.iterations());
  // Input is shared by the whole process, so the button must be let go for whatever runs next.
  engine::Input::SetButton("Fire", false);
}
BENCHMARK(BM_AutomaticRifleFrame);

}  // namespace
