// The MissionSequences scene: a helicopter that drops its riders on the
// rope, the cut-scene of the commander and the medic that hands the player
// back at the jetty, and the bunker's back door.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/kits/camera_follow.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/kits/waypoint_path.h"
#include "engine/physics/collider.h"
#include "engine/services/screen_fader.h"
#include "engine/widgets/canvas_group.h"
#include "framework/game_manager.h"
#include "missions/col_check.h"
#include "missions/cut_scene.h"
#include "player/main_player.h"
#include "sequence_scene.h"

namespace {

using nlohmann::json;

class MissionSequences : public zorn_test::SequenceScene {
 protected:
  void LoadScene(const std::string& script = "") {
    Load("MissionSequences", script);
    cs = w.FindByPath("Cut Scene")->GetComponent<game::CutScene>();
    rig = w.FindByPath("Players/PlayerRig");
    ASSERT_TRUE(cs && rig);
  }
  // Plays until a line of `kind` whose `key` is `value` is written.
  json PlayToLine(const char* kind, const char* key, const std::string& value, double limit) {
    while (w.time().unscaledTime < limit) {
      w.Frame(zorn_test::kFrame);
      for (const json& l : Lines(kind))
        if (l[key] == value) return l;
    }
    ADD_FAILURE() << "no " << kind << " " << value << " by " << limit << " s";
    return json::object({{"t", 0.0}});
  }
  double StepTime(const char* step) {
    for (const json& l : Lines("cut_scene"))
      if (l["step"] == step) return l["t"].get<double>();
    ADD_FAILURE() << "no cut_scene step " << step;
    return 0;
  }
  std::string State(const char* path) {
    return std::string(w.FindByPath(path)->GetComponent<engine::Animator>()->currentStateName());
  }
  engine::Vector3 At(const char* path) { return w.FindByPath(path)->transform().position(); }
  bool Active(const char* path) { return w.FindByPath(path)->activeSelf(); }

  game::CutScene* cs = nullptr;
  engine::GameObject* rig = nullptr;
};

// A player who walked before the cut-scene has a body away from the rig's
// origin: the body, not the origin, comes back at the hand-over point.
class CutSceneHandOver : public MissionSequences, public testing::WithParamInterface<engine::Vector3> {};

TEST_P(CutSceneHandOver, PutsTheBodyOverTheJettyWhereverItHadWalked) {
  LoadScene();
  engine::GameObject* body = w.FindByPath("Players/PlayerRig/Player");
  ASSERT_NE(body, nullptr);
  body->transform().SetLocalPosition(body->transform().localPosition() + GetParam());
  const float lift = body->transform().position().y - rig->transform().position().y;
  PlayToLine("cut_scene", "step", "hand_over", 45);
  const engine::Vector3 spot = At("Marks/Hand Over");
  const engine::Vector3 at = body->transform().position();
  EXPECT_NEAR(at.x, spot.x, 1e-3f);
  EXPECT_NEAR(at.z, spot.z, 1e-3f);
  EXPECT_NEAR(at.y, spot.y + lift, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Walked, CutSceneHandOver,
                         testing::Values(engine::Vector3(0, 0, 0), engine::Vector3(6, 0, 40),
                                         engine::Vector3(-12.5f, 0, -3)));

TEST_F(MissionSequences, TheCutScenePlaysItsTimelineAndHandsThePlayerBack) {
  LoadScene();
  engine::CanvasGroup* controls = w.FindByPath("Canvas/Controls")->GetComponent<engine::CanvasGroup>();
  const json walk = PlayToLine("cut_scene", "step", "walk", 3);
  EXPECT_NEAR(walk["t"].get<double>(), 2.3, 0.02);
  EXPECT_TRUE(w.FindByPath("Cut Camera")->GetComponent<engine::CameraFollow>()->enabled());
  EXPECT_FALSE(w.FindByPath("Cut Camera")->GetComponent<engine::Animator>()->enabled());
  EXPECT_EQ(State("Cast/Commander"), "Walk");
  EXPECT_EQ(State("Cast/Medic"), "Walk");
  // Out of the level controller's hands: rig, controls and HUD off.
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_FALSE(Active("Canvas/Controls"));
  EXPECT_FALSE(Active("Canvas/HUD"));
  EXPECT_EQ(controls->alpha, 0);
  EXPECT_EQ(game::FindMainPlayer(w), w.FindByPath("Players/PlayerRig/Player"));

  PlayToLine("cut_scene", "step", "waypoint", 12);
  // The screen covers over the next second; a second waypoint call does nothing.
  const size_t fades = engine::ScreenFader::Instance().queuedFades();
  cs->WaypointEvent();
  EXPECT_EQ(engine::ScreenFader::Instance().queuedFades(), fades);
  Play(1.05f);
  EXPECT_FLOAT_EQ(engine::ScreenFader::Instance().alpha(), 1);

  PlayToLine("cut_scene", "step", "cover", 14);
  EXPECT_NEAR(StepTime("cover") - StepTime("waypoint"), 2, 0.02);
  EXPECT_LT(glm::distance(At("Cast/Commander"), At("Marks/Commander Cover")), 1e-4f);
  EXPECT_LT(glm::distance(At("Cast/Medic"), At("Marks/Medic Cover")), 1e-4f);
  EXPECT_LT(glm::distance(At("Cut Camera"), At("Marks/Cover Camera")), 1e-4f);
  EXPECT_FALSE(w.FindByPath("Cast/Medic")->GetComponent<engine::WaypointMover>()->moving());
  EXPECT_FALSE(w.FindByPath("Cut Camera")->GetComponent<engine::CameraFollow>()->enabled());
  w.Frame(zorn_test::kFrame);
  EXPECT_EQ(State("Cast/Commander"), "Cover");
  EXPECT_EQ(State("Cast/Medic"), "Cover");
  Play(1.05f);
  EXPECT_FLOAT_EQ(engine::ScreenFader::Instance().alpha(), 0);

  PlayToLine("cut_scene", "step", "move_on", 18);
  EXPECT_NEAR(StepTime("move_on") - StepTime("cover"), 2.8, 0.02);
  auto* medicMover = w.FindByPath("Cast/Medic")->GetComponent<engine::WaypointMover>();
  EXPECT_EQ(medicMover->path.get(), w.FindByPath("Paths/Medic To Boat")->GetComponent<engine::WaypointPath>());
  EXPECT_FLOAT_EQ(medicMover->speed, 1);
  EXPECT_TRUE(medicMover->moving());
  EXPECT_NEAR(w.FindByPath("Cast/Commander")->transform().eulerAngles().y, 130, 0.01);  // -230 degrees
  EXPECT_TRUE(w.FindByPath("Cut Camera")->GetComponent<engine::Animator>()->enabled());
  w.Frame(zorn_test::kFrame);
  EXPECT_EQ(State("Cut Camera"), "CutWalk");
  EXPECT_EQ(State("Cast/Medic"), "CrouchWalk");

  PlayToLine("cut_scene", "step", "goal", 40);
  EXPECT_FALSE(Active("Boat Goal"));
  EXPECT_FALSE(medicMover->moving());
  w.Frame(zorn_test::kFrame);
  EXPECT_EQ(State("Cast/Medic"), "Sit");
  EXPECT_EQ(State("Cut Camera"), "CutSit");
  EXPECT_FALSE(rig->activeSelf());

  PlayToLine("cut_scene", "step", "hand_over", 45);
  EXPECT_NEAR(StepTime("hand_over") - StepTime("goal"), 2.3, 0.02);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_LT(glm::distance(rig->transform().position(), At("Marks/Hand Over")), 1e-4f);
  EXPECT_TRUE(Active("Canvas/Controls"));
  EXPECT_TRUE(Active("Canvas/HUD"));
  EXPECT_EQ(controls->alpha, 1);
  const auto objectives = Lines("objective");
  ASSERT_EQ(objectives.size(), 2u);
  EXPECT_EQ(objectives[1]["done"], 1);
  EXPECT_EQ(objectives[1]["left"], 1);
  ASSERT_EQ(Lines("game_event").size(), 1u);
  EXPECT_EQ(Lines("game_event")[0]["source"], "Cut Scene") << "the hand-over completed the objective";

  // Each of the three sounds at its moment: the start, the cover, the goal.
  std::vector<std::string> sounds;
  for (const json& s : Lines("sound"))
    if (s["object"].get<std::string>().starts_with("Cut Scene/")) sounds.push_back(s["object"]);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Cut Scene/Intro Sound", "Cut Scene/Cover Sound", "Cut Scene/Goal Sound"}));

  // The medkit on the jetty, which started while the rig was held, takes the
  // player who walks into it.
  const double now = w.time().unscaledTime;
  driver = std::make_unique<zorn_test::ScriptDriver>(
      w, "at " + std::to_string(now + 0.5) + " axis Joystick Move Y 1\nat " + std::to_string(now + 3) +
             " axis Joystick Move Y 0\n");
  PlayTo(now + 3.5);
  const auto pickups = Lines("pickup");
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0]["object"], "Medkit");
  EXPECT_EQ(pickups[0]["item"], "health");
}

TEST_F(MissionSequences, TheGoalTakesOnlyAnObjectTaggedCol) {
  LoadScene();
  w.Frame(zorn_test::kFrame);
  auto* goal = w.FindByPath("Boat Goal")->GetComponent<game::ColCheck>();
  goal->OnTriggerEnter(*w.FindByPath("Cast/Commander")->GetComponent<engine::Collider>());
  EXPECT_FALSE(cs->ColDetected);
  EXPECT_TRUE(Active("Boat Goal"));
  w.Frame(zorn_test::kFrame);
  EXPECT_TRUE(Lines("cut_scene").size() == 1u);  // the start only

  goal->OnTriggerEnter(*w.FindByPath("Cast/Medic")->GetComponent<engine::Collider>());
  EXPECT_TRUE(cs->ColDetected);
  EXPECT_FALSE(Active("Boat Goal"));
  w.Frame(zorn_test::kFrame);
  EXPECT_FALSE(cs->ColDetected);
  ASSERT_EQ(Lines("cut_scene").size(), 2u);
  EXPECT_EQ(Lines("cut_scene")[1]["step"], "goal");
}

// Riders appear on the rope one by one; the fourth only beyond level 6.
struct RopeCase {
  int level;
  std::vector<int> shown;
};

class HeliRope : public MissionSequences, public ::testing::WithParamInterface<RopeCase> {};

TEST_P(HeliRope, RidersAppearTwoSecondsApartThenTheHelicopterFliesOn) {
  const RopeCase c = GetParam();
  LoadScene();
  w.Frame(zorn_test::kFrame);
  game::GameManager::Instance().CurrentLevel = c.level;  // after the level started
  const json door = PlayToLine("heli", "op", "door", 10);
  EXPECT_EQ(State("Helicopter"), "DoorOpening");
  const json rope = PlayToLine("heli", "op", "rope", 15);
  const double t0 = rope["t"].get<double>();
  auto* mover = w.FindByPath("Helicopter")->GetComponent<engine::WaypointMover>();
  EXPECT_TRUE(mover->paused());
  w.Frame(zorn_test::kFrame);
  EXPECT_EQ(State("Helicopter/Rope"), "Down");
  const json resumed = PlayToLine("heli", "op", "resumed", t0 + 9);
  EXPECT_NEAR(resumed["t"].get<double>() - t0, 8, 0.02);
  EXPECT_FALSE(Active("Helicopter/Rope"));
  EXPECT_FALSE(mover->paused());
  EXPECT_TRUE(mover->moving());

  std::vector<int> shown;
  for (const json& l : Lines("heli"))
    if (l["op"] == "shown") {
      const int child = l["child"];
      shown.push_back(child);
      EXPECT_NEAR(l["t"].get<double>() - t0, 2 * (child - 2), 0.02) << "child " << child;
    }
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(w.FindByPath("Helicopter")->transform().GetChild(5)->gameObject().activeSelf(), c.level > 6);
  EXPECT_TRUE(w.FindByPath("Helicopter")->transform().GetChild(1)->gameObject().activeSelf());

  PlayToLine("heli", "op", "gone", 60);
  EXPECT_FALSE(Active("Helicopter"));
}

INSTANTIATE_TEST_SUITE_P(Levels, HeliRope,
                         ::testing::Values(RopeCase{6, {2, 3, 4}}, RopeCase{7, {2, 3, 4, 5}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(MissionSequences, TheBackDoorStartsItsAnimationAtSevenSeconds) {
  LoadScene();
  auto* animator = w.FindByPath("Bunker Door")->GetComponent<engine::Animator>();
  PlayTo(6.98);
  EXPECT_FALSE(animator->enabled());
  EXPECT_TRUE(Lines("back_door").empty());
  const json opened = PlayToLine("back_door", "object", "Bunker Door", 7.5);
  EXPECT_NEAR(opened["t"].get<double>(), 7, 0.02);
  EXPECT_TRUE(animator->enabled());
  Play(1);
  EXPECT_EQ(animator->currentStateName(), "Open");
  // Half-way through its swing of -100 degrees.
  const float swung = std::remainder(w.FindByPath("Bunker Door/Leaf")->transform().localEulerAngles().y, 360.0f);
  EXPECT_NEAR(swung, -50, 1.5f);
}

}  // namespace
