// The parachute insertion of the ParachuteDrop scene, played by inputs: the
// countdown and the jump on their own, the open button, the stick, and the
// two ways down.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "framework/game_manager.h"
#include "missions/parachute.h"
#include "player/main_player.h"
#include "sequence_scene.h"

namespace {

using nlohmann::json;

constexpr float kStandard = -9.81f;

class ParachuteDrop : public zorn_test::SequenceScene {
 protected:
  void LoadDrop(const std::string& script = "") {
    Load("ParachuteDrop", script);
    diverObj = w.FindByPath("Helicopter/Skydiver");
    ASSERT_TRUE(diverObj);
    diver = diverObj->GetComponent<game::Parachute>();
    rig = w.FindByPath("Players/PlayerRig");
    controls = w.FindByPath("Canvas/Controls")->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(diver && rig && controls);
  }
  // Plays until a parachute line of `phase` is written (at most `limit` s).
  json PlayToPhase(const char* phase, double limit, float dt = zorn_test::kFrame) {
    while (w.time().unscaledTime < limit) {
      w.Frame(dt);
      for (const json& l : Lines("parachute"))
        if (l["phase"] == phase) return l;
    }
    ADD_FAILURE() << "no parachute " << phase << " by " << limit << " s";
    return {};
  }
  bool ImageOn(const char* path) { return w.FindByPath(path)->GetComponent<engine::Image>()->enabled(); }
  void ExpectPlayerHeldOff() {
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_EQ(controls->alpha, 0);
    EXPECT_FALSE(controls->interactable);
    // Whatever looks for the player through the main camera still finds it.
    EXPECT_EQ(game::FindMainPlayer(w), w.FindByPath("Players/PlayerRig/Player"));
  }

  engine::GameObject* diverObj = nullptr;
  game::Parachute* diver = nullptr;
  engine::GameObject* rig = nullptr;
  engine::CanvasGroup* controls = nullptr;
};

TEST_F(ParachuteDrop, WithoutInputItCountsDownJumpsAt18SecondsAndCrashesIntoALoss) {
  LoadDrop();
  PlayTo(13.9);
  ExpectPlayerHeldOff();
  EXPECT_TRUE(w.FindByPath("Helicopter/Skydiver/Cabin Camera")->activeSelf());
  EXPECT_TRUE(Lines("parachute").empty());
  // The held rig, switched off, is nobody's target even right before a sentry.
  const engine::Vector3 spawn = rig->transform().position();
  rig->transform().SetPosition(w.FindByPath("Sentry")->transform().position() + engine::Vector3(0, 0, -5));
  Play(1);
  EXPECT_TRUE(Lines("npc_target").empty());
  rig->transform().SetPosition(spawn);

  const json jump = PlayToPhase("jump", 18.1);
  const auto countdown = Lines("parachute");
  ASSERT_EQ(countdown.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(countdown[i]["phase"], "countdown");
    EXPECT_EQ(countdown[i]["n"], i + 1);
    EXPECT_NEAR(countdown[i]["t"].get<double>(), 15 + i, 0.02);
  }
  int beeps = 0;
  for (const json& s : Lines("sound"))
    if (s["object"].get<std::string>().starts_with("Helicopter/Countdown ")) {
      EXPECT_NEAR(s["t"].get<double>(), 15 + beeps, 0.02);
      EXPECT_EQ(s["object"], "Helicopter/Countdown " + std::to_string(++beeps));
    }
  EXPECT_EQ(beeps, 3);
  EXPECT_NEAR(jump["t"].get<double>(), 18, 0.02);
  // Out of the helicopter where it sat, falling under the free-fall gravity.
  EXPECT_EQ(jump["position"], countdown[2]["position"]);
  EXPECT_EQ(diverObj->transform().parent(), nullptr);
  EXPECT_FALSE(diverObj->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(diver->inAir);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, kStandard * diver->gravityMultiplierWithoutParachute);
  EXPECT_FALSE(w.FindByPath("Drop Canvas/Jump")->activeSelf());
  EXPECT_FALSE(w.FindByPath("Skydiver/Cabin Camera")->activeSelf());
  EXPECT_TRUE(w.FindByPath("Skydiver/Drop Camera")->activeSelf());

  // The jump's animation event removes the helicopter.
  PlayTo(19.5);
  EXPECT_FALSE(w.FindByPath("Helicopter")->activeSelf());
  EXPECT_FALSE(w.FindByPath("Drop Canvas/Open")->activeSelf());

  const json shown = PlayToPhase("button_shown", 23.1);
  EXPECT_NEAR(shown["t"].get<double>(), 23, 0.02);
  EXPECT_TRUE(w.FindByPath("Drop Canvas/Open")->activeSelf());
  EXPECT_FALSE(w.FindByPath("Helicopter/Partner")->activeSelf());
  ExpectPlayerHeldOff();

  PlayToPhase("crashed", 40);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, kStandard);
  EXPECT_FALSE(w.FindByPath("Drop Canvas/Open")->activeSelf());
  EXPECT_FALSE(ImageOn("Drop Canvas/Parachute Stick"));
  EXPECT_FALSE(ImageOn("Drop Canvas/Parachute Stick/Knob"));
  EXPECT_TRUE(diverObj->GetComponent<engine::Rigidbody>()->isKinematic);
  // A crash hands nothing over.
  ExpectPlayerHeldOff();
  auto events = Lines("game_event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["event"], "GameLoose");
  EXPECT_EQ(events[0]["reason"], 0);
  EXPECT_EQ(events[0]["source"], "Skydiver") << "the drop (detached at the jump) says it lost the level";
  EXPECT_FALSE(events[0]["refused"].get<bool>());

  // A second contact raises the loss again; the game state refuses it.
  diver->OnCollisionEnter(engine::Collision{});
  events = Lines("game_event");
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back()["event"], "GameLoose");
  EXPECT_TRUE(events.back()["refused"].get<bool>());
  EXPECT_EQ(engine::Log::Count("Game loose being called multiple times !"), 1u);
  engine::Log::Clear();  // the one warning this test expects
  PlayTo(w.time().unscaledTime + 3);
  const auto ends = Lines("level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "lost");
  EXPECT_EQ(ends[0]["reason"], 0);
}

TEST_F(ParachuteDrop, OpeningTheCanopyHandsOverToThePlayerWhereTheDiverTouchedDown) {
  LoadDrop(
      "at 23.5 click \"Drop Canvas/Open\"\n"
      "at 26 axis Horizontal 1\n"
      "at 26.5 axis Horizontal 0\n"
      "at 27 axis Vertical 1\n"
      "at 29 axis Vertical 0\n");
  const json open = PlayToPhase("open", 23.6);
  EXPECT_TRUE(diver->isParachuteOn);
  EXPECT_TRUE(w.FindByPath("Skydiver/Canopy")->activeSelf());
  EXPECT_FALSE(w.FindByPath("Drop Canvas/Open")->activeSelf());
  EXPECT_FLOAT_EQ(open["gravity"].get<float>(), kStandard * 0.1f);
  ExpectPlayerHeldOff();
  // Nobody takes aim at a player who is not down yet.
  PlayTo(40);
  EXPECT_TRUE(Lines("npc_target").empty());

  // The last pose in the air is where the player stands after.
  engine::Vector3 at = diverObj->transform().position();
  engine::Quaternion facing = diverObj->transform().localRotation();
  while (w.time().unscaledTime < 70 && diverObj->activeSelf()) {
    at = diverObj->transform().position();
    facing = diverObj->transform().localRotation();
    w.Frame(zorn_test::kFrame);
  }
  const auto phases = Lines("parachute");
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.back()["phase"], "landed");
  EXPECT_FALSE(diverObj->activeSelf());
  EXPECT_FALSE(diver->inAir);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_LT(glm::distance(rig->transform().position(), at), 0.2f);
  EXPECT_NEAR(std::fabs(glm::dot(rig->transform().localRotation(), facing)), 1, 1e-5);
  // Half a second of full right stick: 30 frames, 30 degrees.
  EXPECT_NEAR(rig->transform().eulerAngles().y, 30, 0.01);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, kStandard);
  EXPECT_FALSE(ImageOn("Drop Canvas/Parachute Stick"));
  EXPECT_FALSE(ImageOn("Drop Canvas/Parachute Stick/Knob"));
  EXPECT_FALSE(w.FindByPath("Skydiver/Cabin Camera")->activeSelf());

  // Back in the level controller's hands: controls on, one objective done.
  EXPECT_EQ(controls->alpha, 1);
  EXPECT_TRUE(controls->interactable);
  engine::Camera* main = engine::Camera::Main(w);
  ASSERT_TRUE(main);
  EXPECT_EQ(main->gameObject().Path(), "Players/PlayerRig/Camera Object/Main Camera");
  EXPECT_EQ(game::FindMainPlayer(w), w.FindByPath("Players/PlayerRig/Player"));
  const auto objectives = Lines("objective");
  ASSERT_EQ(objectives.size(), 2u);
  EXPECT_EQ(objectives[1]["done"], 1);
  EXPECT_EQ(objectives[1]["left"], 1);
  const auto events = Lines("game_event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "TaskComplete");
  EXPECT_EQ(events[0]["source"], "Skydiver") << "the landing completed the objective";
  // The sentry by the marker finds the player once it is down.
  PlayTo(w.time().unscaledTime + 1);
  const auto targets = Lines("npc_target");
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets[0]["target"], "player");
}

// The stick turns the diver a degree a frame at full deflection, however
// long the frame; it moves it forward by speed x seconds.
struct SteerCase {
  float fps;
  float turned;  // degrees after a second of full right stick
};

class ParachuteSteering : public ParachuteDrop, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(ParachuteSteering, TurnsPerFrameAndMovesPerSecond) {
  const SteerCase c = GetParam();
  const float dt = 1 / c.fps;
  LoadDrop();
  PlayToPhase("jump", 18.2, dt);
  PlayTo(19.5, dt);  // past the jump's own move
  const float yaw0 = diverObj->transform().eulerAngles().y;
  for (int i = 0; i < static_cast<int>(c.fps); ++i) {
    engine::Input::SetAxis("Horizontal", 1);
    w.Frame(dt);
  }
  engine::Input::SetAxis("Horizontal", 0);
  w.Frame(dt);
  EXPECT_NEAR(diverObj->transform().eulerAngles().y - yaw0, c.turned, 0.01);

  const engine::Vector3 from = diverObj->transform().position();
  const engine::Vector3 ahead = diverObj->transform().forward();
  for (int i = 0; i < static_cast<int>(c.fps); ++i) {
    engine::Input::SetAxis("Vertical", 1);
    w.Frame(dt);
  }
  engine::Input::SetAxis("Vertical", 0);
  const engine::Vector3 moved = diverObj->transform().position() - from;
  EXPECT_NEAR(glm::dot(moved, ahead), diver->movementSpeed, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ParachuteSteering, ::testing::Values(SteerCase{60, 60}, SteerCase{30, 30}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.fps)) + "fps"; });

// The world gravity scales the fall: standard x the free-fall factor, then
// standard x the canopy factor (here without air drag, to see it bare).
struct FallCase {
  float freeFall;
  float canopy;
};

class ParachuteFall : public ParachuteDrop, public ::testing::WithParamInterface<FallCase> {
 protected:
  // Gain of downward speed over half a second.
  float SpeedGain() {
    auto* body = diverObj->GetComponent<engine::Rigidbody>();
    const float before = body->velocity().y;
    Play(0.5f);
    return before - body->velocity().y;
  }
};

TEST_P(ParachuteFall, TheFactorsScaleTheWorldGravity) {
  const FallCase c = GetParam();
  LoadDrop();
  diver->gravityMultiplierWithoutParachute = c.freeFall;
  diver->gravityMultiplierWithParachute = c.canopy;
  diverObj->GetComponent<engine::Rigidbody>()->drag = 0;
  PlayToPhase("jump", 18.1);
  PlayTo(19.5);
  EXPECT_NEAR(SpeedGain(), 0.5f * 9.81f * c.freeFall, 0.05f * c.freeFall);
  diver->Parachutee();
  w.Frame(zorn_test::kFrame);
  EXPECT_NEAR(SpeedGain(), 0.5f * 9.81f * c.canopy, 0.05f * c.canopy + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Factors, ParachuteFall,
                         ::testing::Values(FallCase{1, 1}, FallCase{1, 0.1f}, FallCase{0.3f, 0.05f}));

TEST_F(ParachuteDrop, ARestartInMidAirStartsUnderStandardGravity) {
  LoadDrop();
  diver->gravityMultiplierWithoutParachute = 0.3f;
  PlayToPhase("jump", 18.1);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, kStandard * 0.3f);
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("ParachuteDrop"));
  w.Frame(zorn_test::kFrame);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, kStandard);
  // The new drop holds the new rig.
  EXPECT_FALSE(w.FindByPath("Players/PlayerRig")->activeSelf());
}

}  // namespace
