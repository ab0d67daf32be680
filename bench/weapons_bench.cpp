// The weapons' per-hit and per-frame costs on the weapons range: one impact
// (a cast's result turned into the surface effect, its sound and a bullet
// hole, all from the pool), and one frame with 50 arrows in the air or stuck.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "weapons/arrow_object.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/weapon_effects.h"

namespace fs = std::filesystem;

namespace {
constexpr int kArrowEntry = 7;

bool LoadRange(engine::World& w, benchmark::State& state) {
  engine::Log::SetEcho(false);
  if (!engine::Input::LoadDefaultBindings() || !engine::SceneManager::Of(w).LoadSceneNow("WeaponsRange")) {
    state.SkipWithError("the WeaponsRange scene did not load");
    return false;
  }
  return true;
}
}  // namespace

static void BM_WeaponImpact(benchmark::State& state) {
  engine::World w;
  if (!LoadRange(w, state)) return;
  for (int i = 0; i < 10; ++i) w.Frame(1.0f / 60);
  auto* fx = game::WeaponEffects::instance();
  std::vector<engine::RaycastHit> hits;
  for (const char* name : {"Metal", "Wood", "Stone", "Dirt", "Glass", "Flesh", "Plain"}) {
    engine::GameObject* t = w.Find(std::string("Targets/Target ") + name);
    engine::RaycastHit h;
    h.collider = t->GetComponent<engine::BoxCollider>();
    h.point = t->transform().position() - engine::Vector3(0, 0, 0.2f);
    h.normal = {0, 0, -1};
    hits.push_back(h);
  }
  size_t i = 0;
  for (auto _ : state) {
    const engine::RaycastHit& h = hits[i++ % hits.size()];
    fx->ImpactEffects(h.collider, h.point, false, false, h.normal);
    fx->BulletMarks(h, false);
  }
}
BENCHMARK(BM_WeaponImpact)->Iterations(20000);

static void BM_FrameWith50Projectiles(benchmark::State& state) {
  engine::World w;
  if (!LoadRange(w, state)) return;
  auto* pool = game::KivObjectPool::instance();
  pool->objRegistry[kArrowEntry].poolSize = 50;  // before its first frame makes the copies
  w.Frame(1.0f / 60);
  std::vector<game::ArrowObject*> arrows;
  auto loose = [&](game::ArrowObject* a, int k) {
    const float yaw = -40 + 80.0f * float(k % 10) / 9;
    const float pitch = 10 + 4.0f * float(k / 10);
    const engine::Vector3 dir = engine::Euler(-pitch, yaw, 0) * engine::kForward;
    a->transform().SetPositionAndRotation({0, 1.6f, 0}, engine::LookRotation(dir));
    a->InitializeProjectile();
    a->velFactor = 1;
    a->GetComponent<engine::Rigidbody>()->SetVelocity(dir * 35.0f);
  };
  for (int k = 0; k < 50; ++k) {
    engine::GameObject* o = pool->SpawnPooledObj(kArrowEntry, {0, 1.6f, 0}, engine::Identity());
    arrows.push_back(o->GetComponent<game::ArrowObject>());
    loose(arrows.back(), k);
  }
  int frame = 0;
  for (auto _ : state) {
    w.Frame(1.0f / 60);
    // Every few frames the ones lying about are loosed again, so flying and stuck ones mix.
    if (++frame % 30 == 0)
      for (int k = 0; k < 50; ++k)
        if (arrows[size_t(k)]->hit) loose(arrows[size_t(k)], k);
  }
}
BENCHMARK(BM_FrameWith50Projectiles)->Iterations(3000);
