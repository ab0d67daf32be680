// The characters of the real "GamePlay" scene are the shipped player rig:
// the level controller places the chosen one at the level's spawn point, and
// that character walks, crouches and jumps from its own on-screen controls,
// which carry a stick or a button for every touch control the input
// configuration names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"
#include "framework/game_manager.h"
#include "controller/zorn_game_controller.h"
#include "framework_test.h"
#include "player/camera_control.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/script_driver.h"
#include "player/smooth_mouse_look.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using game::GameManager;
using nlohmann::json;

namespace {

// Plays the real scene frame by frame with a scripted player and a trace file. Start has to come
// first, as the other helpers need the loaded scene; Play then advances time, and Lines reads what
// the trace holds so far.
class GameplayRig : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    ASSERT_TRUE(runTrace.Open("gameplay-rig-trace"));
  }
  void TearDown() override {
    // The driver was built on this world and may not outlive the test's run, so it goes before the
    // data folder is removed.
    driver.reset();
    FrameworkTest::TearDown();
  }
  void Start(int level, const std::string& script) {
    // The level is chosen before the scene loads, because the level controller sets up the scene
    // for the current level when it starts.
    GameManager::Instance().CurrentLevel = level;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    driver = std::make_unique<zorn_test::ScriptDriver>(w, script);
    // Plays the first frame here, so the scene has started when the test goes on and later Play
    // calls count from 1/60 s.
    w.Frame(1.0f / 60);
  }
  void Play(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 2.6 s gives 156 frames.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(1.0f / 60);
  }
  game::Zorn_GameController& Controller() {
    // Both lookups are dereferenced without a check, so this may be called only after Start has
    // loaded the scene.
    return *w.FindWithTag("GameController")->GetComponent<game::Zorn_GameController>();
  }
  std::vector<json> Lines(const char* kind) {
    return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
  }
  engine::World w;
  std::unique_ptr<zorn_test::ScriptDriver> driver;
  testsupport::RunTraceFile runTrace;
};

// The touch controls the shipped input configuration reads: buttons by
// control name, sticks by the name before ".x"/".y".
void BoundTouchControls(std::set<std::string>& buttons, std::set<std::string>& sticks) {
  const json b = json::parse(frameworktest::ReadText(std::string(ZORN_SOURCE_DIR) + "/assets/input/bindings.json"));
  // Sources that are not strings, or do not begin with "touch:", belong to other kinds of input
  // and are passed over.
  auto take = [&](const json& source, bool axis) {
    if (!source.is_string()) return;
    const std::string s = source.get<std::string>();
    if (s.rfind("touch:", 0) != 0) return;
    // Six is the length of "touch:".
    const std::string control = s.substr(6);
    // Cuts at the last dot, so "touch:Move Stick.x" and "touch:Move Stick.y" both become "Move
    // Stick" and the set keeps one entry for the stick.
    if (axis) sticks.insert(control.substr(0, control.rfind('.')));
    else buttons.insert(control);
  };
  for (const json& e : b["buttons"])
    for (const json& s : e["sources"]) take(s, false);
  for (const json& e : b["axes"])
    for (const json& s : e["sources"]) take(s, true);
}

TEST_F(GameplayRig, EveryCharacterIsTheRigWithItsOwnFullSetOfTouchControls) {
  Start(1, "");
  std::set<std::string> buttons, sticks;
  BoundTouchControls(buttons, sticks);
  ASSERT_GE(buttons.size(), 20u);
  ASSERT_EQ(sticks, (std::set<std::string>{"Look Stick", "Move Stick", "Parachute Stick"}));
  // The parachute's stick sits on the drop's own canvas, not on a rig's controls.
  sticks.erase("Parachute Stick");
  const auto& players = Controller().Players;
  ASSERT_EQ(players.size(), 3u);
  for (size_t i = 0; i < players.size(); ++i) {
    SCOPED_TRACE("character " + std::to_string(i + 1));
    engine::GameObject* rig = players[i].PlayerObject.get();
    ASSERT_TRUE(rig);
    engine::Transform* body = rig->transform().Find("Player");
    engine::Transform* cam = rig->transform().Find("Camera Object");
    engine::Transform* main = rig->transform().Find("Camera Object/Main Camera");
    ASSERT_TRUE(body && cam && main);
    EXPECT_EQ(body->gameObject().tag, "Player");
    EXPECT_EQ(body->gameObject().layer(), 11);
    EXPECT_TRUE(body->gameObject().GetComponent<game::FPSPlayer>());
    EXPECT_TRUE(body->gameObject().GetComponent<game::InputControl>());
    EXPECT_TRUE(body->gameObject().GetComponent<game::FPSRigidBodyWalker>());
    EXPECT_TRUE(cam->gameObject().GetComponent<game::SmoothMouseLook>());
    EXPECT_TRUE(cam->gameObject().GetComponent<game::Footsteps>());
    EXPECT_TRUE(main->gameObject().GetComponent<game::CameraControl>());
    EXPECT_EQ(main->gameObject().tag, "MainCamera");

    engine::CanvasGroup* group = players[i].PlayerControls.get();
    ASSERT_TRUE(group);
    std::vector<engine::TouchButton*> tb;
    std::vector<engine::TouchJoystick*> tj;
    group->gameObject().GetComponentsInChildren(tb, true);
    group->gameObject().GetComponentsInChildren(tj, true);
    std::set<std::string> haveButtons, haveSticks;
    for (auto* t : tb) haveButtons.insert(t->control);
    for (auto* t : tj) haveSticks.insert(t->control);
    EXPECT_EQ(haveButtons, buttons);
    EXPECT_EQ(haveSticks, sticks);
    // Only the character in play shows and takes its controls.
    const bool mine = rig == Controller().PlayerMain.get();
    EXPECT_EQ(rig->activeSelf(), mine);
    EXPECT_EQ(group->interactable, mine);
    EXPECT_EQ(group->alpha, mine ? 1.0f : 0.0f);
  }
  // The level's summary reads the vitals of the first character.
  EXPECT_TRUE(Controller().Player.get()->GetComponent<game::FPSPlayer>());
}

struct LevelCase {
  int level;
  int character;  // the primary character of the level, from 1
};

// Joins the scene fixture with the level table, so the one test body below runs once for each row.
class GameplayLevels : public GameplayRig, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GameplayLevels, TheChosenCharacterStartsAtTheSpawnAndWalksCrouchesAndJumpsByItsTouchControls) {
  const LevelCase& c = GetParam();
  const std::string hud = "Canvas/HUD/Controls " + std::to_string(c.character);
  Start(c.level, "at 0.5 send \"" + hud + "/Move Stick\" SetY 1\n" +
                     "at 2.5 send \"" + hud + "/Move Stick\" Release\n" +
                     "at 3.0 send \"" + hud + "/Crouch\" Tap\n" +
                     "at 4.0 send \"" + hud + "/Crouch\" Tap\n" +
                     "at 5.0 send \"" + hud + "/Jump\" PointerDown\n" +
                     "at 5.1 send \"" + hud + "/Jump\" PointerUp\n");
  const std::string rigPath = "Players/Player " + std::to_string(c.character);
  engine::GameObject* rig = w.FindByPath(rigPath);
  ASSERT_TRUE(rig);
  ASSERT_EQ(Controller().PlayerMain.get(), rig);
  const std::string spawn = "Levels/Level " + std::to_string(c.level) + "/Spawn";
  const engine::Transform& at = w.FindByPath(spawn)->transform();
  EXPECT_EQ(rig->transform().position(), at.position());
  engine::GameObject* body = w.FindByPath(rigPath + "/Player");
  auto* walker = body->GetComponent<game::FPSRigidBodyWalker>();
  const float hitPoints = body->GetComponent<game::FPSPlayer>()->hitPoints;
  Play(2.6f);
  // About two seconds at walking pace, the way the spawn point faces.
  const engine::Vector3 moved = body->transform().position() - at.position();
  const engine::Vector3 forward = at.forward();
  EXPECT_GT(moved.x * forward.x + moved.z * forward.z, 5.0f);
  EXPECT_LT(std::fabs(moved.x * forward.z - moved.z * forward.x), 0.3f) << "straight ahead";
  EXPECT_TRUE(walker->grounded);
  Play(2.2f);
  const auto stance = Lines("stance");
  ASSERT_EQ(stance.size(), 2u);
  EXPECT_EQ(stance[0]["stance"], "crouch");
  EXPECT_EQ(stance[1]["stance"], "stand");
  Play(0.5f);  // 0.3 s after the jump
  EXPECT_TRUE(walker->jumping);
  EXPECT_GT(body->transform().position().y, at.position().y + 1.3f);
  Play(1.5f);
  EXPECT_TRUE(walker->grounded);
  // No harm from the jump (a level's guards may have fired on the walk by now).
  float fromFalls = 0;
  for (const auto& d : Lines("player_damage"))
    if (d["source"] == "fall") fromFalls += d["amount"].get<float>();
  for (const auto& l : Lines("landed")) EXPECT_EQ(l["damage"], 0) << "no harm from a jump";
  EXPECT_EQ(fromFalls, 0.0f) << "no harm from a jump";
  EXPECT_LE(body->GetComponent<game::FPSPlayer>()->hitPoints, hitPoints);
}

// Level 6 opens in the helicopter: below, the rig comes in at the landing.
INSTANTIATE_TEST_SUITE_P(GameplayRig, GameplayLevels,
                         ::testing::Values(LevelCase{1, 1}, LevelCase{2, 1}, LevelCase{3, 1}, LevelCase{4, 1},
                                           LevelCase{5, 2}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(GameplayRig, LevelSixHandsTheRigAndItsControlsOverAtTheLandingAndItWalksFromThere) {
  const std::string hud = "Canvas/HUD/Controls 1";
  Start(6, "at 23.3 tap 1690 315\n"
           "at 30.0 send \"" + hud + "/Move Stick\" SetY 1\n"
           "at 32.0 send \"" + hud + "/Move Stick\" Release\n");
  engine::GameObject* rig = w.FindByPath("Players/Player 1");
  ASSERT_TRUE(rig);
  engine::CanvasGroup* controls = w.FindByPath(hud)->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(controls);
  // In the helicopter and under the canopy: the rig and its controls are off.
  Play(28);
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(controls->alpha, 0.0f);
  EXPECT_FALSE(controls->interactable);
  Play(1);
  const auto drop = Lines("parachute");
  ASSERT_FALSE(drop.empty());
  ASSERT_EQ(drop.back()["phase"], "landed");
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_EQ(controls->alpha, 1.0f);
  EXPECT_TRUE(controls->interactable);
  engine::GameObject* body = w.FindByPath("Players/Player 1/Player");
  const engine::Vector3 landed = body->transform().position();
  const engine::Vector3 skydiver = w.FindByPath("Skydiver")->transform().position();
  EXPECT_LT(std::hypot(landed.x - skydiver.x, landed.z - skydiver.z), 0.05f) << "standing where the canopy came down";
  Play(3);
  // Its level manager set the level up as it came in, and left it there.
  const auto setups = Lines("level_setup");
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0]["level"], 6);
  const engine::Vector3 moved = body->transform().position() - landed;
  EXPECT_GT(std::hypot(moved.x, moved.z), 4.0f) << "walks by its own move stick";
  EXPECT_GT(moved.z, 4.0f) << "on from the landing, not from the spawn";
}

}  // namespace
