// The tutorial's messages and objective, typing the level's instruction,
// canvas scaling on big screens, and the display spinner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/services/application.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "frontend/auto_type.h"
#include "frontend/game_tutorial.h"
#include "frontend/object_rotator.h"
#include "frontend/ui_adjuster.h"
#include "frontend_test.h"
#include "support/log_text.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using engine::GameObject;
using game::GameManager;

namespace {

// Tests four small frontend components, each in a world built by hand: the tutorial's steps, the
// typed instruction, the canvas adjuster and the display rotator. A test creates the objects,
// fills in the component's fields, runs a frame so that it starts, and then moves the clock on and
// looks at the result. Run steps in frames of 0.1 s and counts scaled game time, so it would never
// return at time scale 0; code that stops time has to call Frame itself. The game manager, time
// scale and screen size are shared by everything in a test.
class Tutorial : public frontendtest::FrontendTest {
 protected:
  // Frames of 0.1 s until `seconds` more of game time have passed.
  void Run(double seconds) {
    // The small allowance absorbs rounding in the summed frame times; without it a sum just short
    // of the end would cost one more frame. A time between frames rounds up: 0.85 s takes nine
    // frames, 0.9 s.
    const double end = engine::Time::time() + seconds - 1e-6;
    while (engine::Time::time() < end) w.Frame(0.1f);
  }
  engine::World w;
};

// A tutorial of three messages, all hidden at first. The frame at the end of SetUp starts it, so
// each test begins with the first message on screen.
class TutorialSteps : public Tutorial {
 protected:
  void SetUp() override {
    Tutorial::SetUp();
    GameObject* holder = w.CreateObject("Tutorial");
    t = holder->AddComponent<game::GameTutorial>();
    t->MsgPanel = panel = w.CreateObject("Message Panel");
    t->scrren = done = w.CreateObject("Well Done");
    done->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      GameObject* m = w.CreateObject("Message " + std::to_string(i + 1));
      m->SetActive(false);
      messages[i] = m;
      t->Instruction.push_back(m);
    }
    t->tt = 2;
    // Two objectives, so that one completed leaves 1 and a second, wrong count would show as 0.
    GameManager::Instance().Objectives = 2;
    w.Frame(0.1f);
  }
  game::GameTutorial* t = nullptr;
  GameObject* panel = nullptr;
  GameObject* done = nullptr;
  GameObject* messages[3] = {};
};

TEST_F(TutorialSteps, ThreeAcknowledgementsInOrderCountOneObjective) {
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("tutorial-trace"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(messages[0]->activeSelf());
  EXPECT_EQ(t->x, 1);

  t->ShowInstruction(3);  // out of order: ignored
  t->ShowInstruction(2);
  EXPECT_TRUE(messages[0]->activeSelf());
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(messages[n - 1]->activeSelf());
    engine::Time::SetTimeScale(0.5f);
    t->gameObject().SendMessage("ShowInstruction", n);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(messages[n - 1]->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    t->ShowInstruction(n);      // twice: ignored
    t->ShowInstruction(n + 1);  // during the pause: ignored
    Run(1.9);
    EXPECT_FALSE(done->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    Run(0.2);
    if (n < 3) {
      EXPECT_TRUE(panel->activeSelf());
      EXPECT_TRUE(messages[n]->activeSelf());
      EXPECT_EQ(GameManager::Instance().Objectives, 2);
    }
  }
  EXPECT_TRUE(done->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  t->ShowInstruction(3);
  t->ShowInstruction(4);
  Run(2.7);  // 4.8 s after the third acknowledgement, the note shown at 2 s
  EXPECT_TRUE(done->activeSelf()) << "the closing note stays a while";
  Run(0.4);
  EXPECT_FALSE(done->activeSelf()) << "and then goes";
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());
  const auto acks = testsupport::OfKind(lines, "screen_tutorial");
  ASSERT_EQ(acks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(acks[i]["step"], i + 1);
  }
  EXPECT_EQ(testsupport::OfKind(lines, "game_event").size(), 1u);  // one TaskComplete
}

// Levels count from 1, so level 2 takes the second text. The first character comes at 1 s and one
// more every 0.5 s after that: "G" at 1.0, "Go" at 1.5, "Goé" at 2.0 and the whole text at 2.5.
TEST_F(Tutorial, AutoTypeTypesTheCurrentLevelsInstruction) {
  GameManager::Instance().CurrentLevel = 2;
  auto* label = w.CreateObject("Instruction")->AddComponent<engine::Text>();
  label->text = "old";
  auto* a = w.CreateObject("Typer")->AddComponent<game::AutoType>();
  a->Instruction = {"Level one", "Go\xC3\xA9!", "Level three"};  // "Goé!": four characters
  a->insTructionText = label;
  a->letterPause = 0.5f;
  w.Frame(0.1f);
  EXPECT_EQ(a->message, "Go\xC3\xA9!");
  // The label's old text is gone after the first frame, well before the first character is typed.
  EXPECT_EQ(label->text, "");
  Run(0.85);
  EXPECT_EQ(label->text, "");
  Run(0.1);  // 1 s: the first character
  EXPECT_EQ(label->text, "G");
  Run(1.0);  // two more, the second a two-byte one
  // Characters are typed whole. Going byte by byte, the third step would leave half of the
  // two-byte letter on the label.
  EXPECT_EQ(label->text, "Go\xC3\xA9");
  Run(1.0);
  EXPECT_EQ(label->text, "Go\xC3\xA9!");

  // A level with no instruction types nothing and says so.
  GameManager::Instance().CurrentLevel = 5;
  auto* b = w.CreateObject("Typer 2")->AddComponent<game::AutoType>();
  b->Instruction = {"only one"};
  b->insTructionText = label;
  Run(3);
  // The label still held the text typed before, so it being empty shows that it is cleared even
  // when there is nothing to type.
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(testsupport::LogMentions("no instruction for level 5 (1 given)"), 1u);
}

// The height decides: 1920x1079 is as wide as the first case but one pixel too low, so it keeps
// 1600x900. From 1080 up, the reference becomes the screen's own size.
TEST_F(Tutorial, UIAdjusterFollowsScreensOf1080PixelsOrMore) {
  struct Case {
    int width, height;
    engine::Vector2 expected;
  } cases[] = {{1920, 1080, {1920, 1080}}, {1280, 720, {1600, 900}}, {2560, 1440, {2560, 1440}}, {1920, 1079, {1600, 900}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Application::SetScreenSize(c.width, c.height);
    GameObject* canvasObject = w.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    // Matches none of the screen sizes tried, so a scaler left alone can be told from one that was
    // set.
    scaler->referenceResolution = {1600, 900};
    auto* adjuster = w.CreateObject("Adjuster")->AddComponent<game::UIAdjuster>();
    adjuster->canvases.push_back(canvas);
    w.Frame(0.1f);
    EXPECT_EQ(scaler->referenceResolution.x, c.expected.x);
    EXPECT_EQ(scaler->referenceResolution.y, c.expected.y);
  }
}

// `axisIndex` is the place of the turning axis among x, y and z, used to build the expected
// angles. The Z case turns backwards to cover a negative speed.
TEST_F(Tutorial, ObjectRotatorTurnsAQuarterASecondOnItsAxisOnly) {
  struct Case {
    game::Axis axis;
    float speed;
    int axisIndex;
  } cases[] = {{game::Axis::Y, 90, 1}, {game::Axis::X, 90, 0}, {game::Axis::Z, -90, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axisIndex);
    GameObject* o = w.CreateObject("Display");
    // Three different angles, none of them 0, so that a swapped or lost axis would show.
    const engine::Vector3 start{10, 20, 30};
    o->transform().SetLocalEulerAngles(start);
    auto* r = o->AddComponent<game::ObjectRotator>();
    r->RotateAxis = c.axis;
    r->RotarSpeed = c.speed;
    // Run goes in whole frames, so the expected turn is taken from the time that really passed.
    const double t0 = engine::Time::time();
    Run(1.0);
    const float elapsed = static_cast<float>(engine::Time::time() - t0);
    // The turn counts from 0 and replaces the start angle on its axis. For Y, a second turns (10,
    // 20, 30) into about (10, 90, 30), not (10, 110, 30).
    EXPECT_NEAR(r->rotateDegree, c.speed * elapsed, 1e-3);
    EXPECT_NEAR(std::abs(r->rotateDegree), 90 * elapsed, 1e-3);
    EXPECT_NEAR(r->OriginalRotate.x, start.x, 1e-3);
    // The other two angles stay as they were: compare rotations, not angle triples.
    engine::Vector3 want = start;
    (&want.x)[c.axisIndex] = r->rotateDegree;
    const engine::Quaternion expected = engine::Euler(want);
    const engine::Quaternion got = o->transform().localRotation();
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped
    // and 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(expected, got)), 1.0f, 1e-4);
    // Time scale 0 stops it.
    const float before = r->rotateDegree;
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) w.Frame(0.1f);
    EXPECT_EQ(r->rotateDegree, before);
    // Back to normal speed for the next round, whose Run would otherwise never end.
    engine::Time::SetTimeScale(1);
    w.DestroyImmediate(o);
  }
}

// At -400 degrees a second each frame turns -40, so 20 frames make -800, more than two turns. The
// angle has to stay above -360 and at most 0: at about the ninth frame it reaches a full turn and
// must start again near 0 without changing sign.
TEST_F(Tutorial, ObjectRotatorKeepsOneTurnWithTheSign) {
  GameObject* o = w.CreateObject("Display");
  auto* r = o->AddComponent<game::ObjectRotator>();
  r->RotarSpeed = -400;
  for (int i = 0; i < 20; ++i) {
    w.Frame(0.1f);
    EXPECT_LE(r->rotateDegree, 0.0f);
    EXPECT_GT(r->rotateDegree, -360.0f);
  }
}

}  // namespace
