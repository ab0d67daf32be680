#pragma once
// The shipped object pool and weapon effects in a bare world, with targets
// made on the spot and the run trace kept in a temporary file.
#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/clone.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/weapon_effects.h"

namespace zorn_test {

// Pool entries of templates/ObjectPool.json.
enum PoolEntry {
  kSound = 0, kHoleDirt, kHoleMetal, kHoleWood, kHoleGlass, kHoleStone, kHoleMelee, kArrow, kThrownGrenade,
  kShellPistol, kShellRifle, kShellShotgun
};

class EffectsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runTrace.Open("weapons-trace"));
    poolObj = engine::InstantiatePrefab(w, engine::Prefab{"templates/ObjectPool.json"});
    fxObj = engine::InstantiatePrefab(w, engine::Prefab{"templates/WeaponEffects.json"});
    ASSERT_TRUE(poolObj && fxObj);
    pool = poolObj->GetComponent<game::KivObjectPool>();
    fx = fxObj->GetComponent<game::WeaponEffects>();
    ASSERT_TRUE(pool && fx);
    ASSERT_EQ(game::KivObjectPool::instance(), pool);
    ASSERT_EQ(game::WeaponEffects::instance(), fx);
    testsupport::Frames(w, 1);  // the pool makes its copies
  }
  // A static box with `tag` on `layer`.
  engine::GameObject* Target(const std::string& name, const std::string& tag, engine::Vector3 at,
                             engine::Vector3 size = {1, 1, 1}, int layer = 0) {
    engine::GameObject* o = w.CreateObject(name);
    o->tag = tag;
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  // The copies of a pool entry that are out now.
  int ActiveIn(int entry) const {
    int n = 0;
    for (const auto& ref : pool->objRegistry[static_cast<size_t>(entry)].pooledObjs)
      if (ref && ref->activeSelf()) ++n;
    return n;
  }
  std::vector<nlohmann::json> Lines(const char* kind) const;

  engine::World w;
  testsupport::RunTraceFile runTrace;
  engine::GameObject* poolObj = nullptr;
  engine::GameObject* fxObj = nullptr;
  game::KivObjectPool* pool = nullptr;
  game::WeaponEffects* fx = nullptr;
};

}  // namespace zorn_test
