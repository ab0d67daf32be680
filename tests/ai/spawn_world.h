#pragma once
// A small world for spawners, waves and triggers: a floor with a navigation
// mesh, the NPC registry, a player (a kinematic capsule tagged "Player",
// found through the main camera) and an inactive soldier to copy. The run
// trace is open for the whole test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "ai/npc_registry.h"
#include "ai/npc_spawner.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "main_camera.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

struct SpawnWorld : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60;
  engine::World w;
  game::NPCRegistry* registry = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* soldier = nullptr;  // the template
  testsupport::RunTraceFile runTrace;

  void SetUp() override {
    ASSERT_TRUE(runTrace.Open("spawn_trace"));
    engine::GameObject* floor = w.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
    registry = w.CreateObject(game::NPCRegistry::kObjectName)->AddComponent<game::NPCRegistry>();
    player = w.CreateObject("Player");
    player->tag = "Player";
    player->SetLayer(11);
    player->transform().SetPosition({-20, 1, -20});
    player->AddComponent<engine::CapsuleCollider>();
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    AddMainCamera(w, player);
    soldier = Soldier("Soldier", 2);
  }

  // An inactive NPC with an agent, ready to copy or to reveal.
  engine::GameObject* Soldier(const std::string& name, int faction, const engine::Vector3& at = {0, 0, 0}) {
    engine::GameObject* o = w.CreateObject(name);
    o->SetActive(false);
    o->SetLayer(13);
    o->transform().SetPosition(at);
    o->AddComponent<engine::NavMeshAgent>();
    o->AddComponent<game::AI>()->factionNum = faction;
    o->AddComponent<game::CharacterDamage>();
    return o;
  }
  game::NPCSpawner* Spawner(const std::string& name, const engine::Vector3& at) {
    engine::GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<game::NPCSpawner>();
    s->NPCTemplate = soldier;
    return s;
  }
  // A deadly shot from the player.
  void Kill(game::AI* npc) {
    auto* health = npc->GetComponent<game::CharacterDamage>();
    ASSERT_TRUE(health);
    const engine::Vector3 at = npc->transform().position();
    health->ApplyDamage(1000, {0, 0, 1}, at - engine::Vector3(0, 0, 5), &player->transform(), true, false, nullptr, 0);
  }
  void RunFor(float seconds) { testsupport::Frames(w, static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  // Frames until `done` holds (at most `limit` seconds).
  template <class F>
  bool RunUntil(F&& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (done()) return true;
      w.Frame(kFrame);
    }
    return done();
  }
  float Now() const { return static_cast<float>(w.time().time); }
  std::vector<nlohmann::json> Lines(std::string_view kind) {
    runTrace.Close();
    return testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), kind);
  }
};

}  // namespace zorn_test
