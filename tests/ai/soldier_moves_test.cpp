// The soldiers' moves follow what their behaviour does: in shipped scenes
// every soldier walking plays the walk and every one running the run (and
// their legs swing), and each shot plays the shooter's fire move in the
// frame the trace records the shot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "shipped_scene.h"

using namespace engine;

namespace {

struct Watched {
  Ref<Animator> anim;
  Ref<NavMeshAgent> agent;
  Ref<Transform> hip;
  std::map<long, std::string> stateAt;  // frame -> the state its update ended in
};

float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

struct MovesCase {
  const char* scene;
  int seconds;
  int walkFrames, runFrames;  // at least this many soldier frames walking, running
  int shots;                  // and shots
};

class SoldierMoves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(SoldierMoves, WalkingPlaysTheWalkRunningTheRunAndEachShotTheShootersFireMove) {
  const MovesCase& c = GetParam();
  zorn_test::ShippedScene scene(c.scene);
  ASSERT_TRUE(scene.loaded);
  std::map<std::string, Watched> npcs;
  // Every soldier in the scene, those that spawners make later too.
  auto watchNew = [&] {
    std::vector<game::AI*> ais;
    scene.w.FindObjectsOfType(ais);
    for (game::AI* ai : ais) {
      if (npcs.count(ai->gameObject().Path())) continue;
      Watched& w = npcs[ai->gameObject().Path()];
      w.anim = ai->GetComponent<Animator>();
      w.agent = ai->GetComponent<NavMeshAgent>();
      w.hip = ai->transform().Find("Model/Hips/HipL");
      EXPECT_TRUE(w.anim && w.agent && w.hip) << ai->gameObject().Path() << " is no soldier figure";
    }
  };

  const char* kMoveOf[] = {"Idle", "Walk", "Run", "Aim"};  // by "AnimState"
  int moving[3] = {}, elsewhere[3] = {};
  float swingMin[3] = {1e9f, 1e9f, 1e9f}, swingMax[3] = {-1e9f, -1e9f, -1e9f};
  for (int frame = 0; frame < 60 * c.seconds; ++frame) {
    if (frame % 30 == 0) watchNew();
    testsupport::Frames(scene.w, 1);
    const long at = static_cast<long>(scene.w.time().frameCount);  // the frame the trace stamps
    for (auto& [path, w] : npcs) {
      Animator* a = w.anim.get();
      if (!a || !a->enabled() || !w.hip) continue;  // dead: the ragdoll has the body
      const std::string state(a->currentStateName());
      w.stateAt[at] = state;
      const int gait = a->GetInteger("AnimState");
      const NavMeshAgent* agent = w.agent.get();
      if (gait < 1 || gait > 2 || !agent || glm::length(agent->velocity()) < 0.5f) continue;
      if (state == "Fire" || state == "Hit") continue;  // played once over the gait
      ++moving[gait];
      if (state != kMoveOf[gait]) {
        ++elsewhere[gait];
        ADD_FAILURE() << path << " at frame " << at << " is in " << state << " with AnimState " << gait;
        continue;
      }
      const float x = Signed(w.hip->localEulerAngles().x);
      swingMin[gait] = std::min(swingMin[gait], x);
      swingMax[gait] = std::max(swingMax[gait], x);
    }
  }
  const auto lines = scene.Lines();

  EXPECT_GE(moving[1], c.walkFrames) << "soldier frames walking";
  EXPECT_GE(moving[2], c.runFrames) << "soldier frames running";
  for (int gait : {1, 2})
    if (moving[gait] > 60) {
      EXPECT_GT(swingMax[gait] - swingMin[gait], 30) << "the legs swing in the " << kMoveOf[gait];
    }

  int shots = 0;
  for (const auto& l : testsupport::OfKind(lines, "npc_shot")) {
    auto it = npcs.find(l["object"].get<std::string>());
    if (it == npcs.end() || !it->second.hip) continue;  // no figure (a box soldier of a test scene)
    const auto state = it->second.stateAt.find(l["frame"].get<long>());
    ASSERT_NE(state, it->second.stateAt.end()) << l.dump();
    EXPECT_EQ(state->second, "Fire") << l.dump();
    ++shots;
  }
  EXPECT_GE(shots, c.shots) << "shots by soldiers";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoldierMoves,
                         ::testing::Values(MovesCase{"PatrolTest", 60, 90, 0, 3}, MovesCase{"Skirmish", 30, 0, 0, 10},
                                           MovesCase{"SpawnerTest", 40, 0, 60, 0}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
