// Run-script parsing and dispatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace app;

// The eleven lines give nine actions, since the comment and the blank line give none. The first
// two timed lines are out of order on purpose, to show the sort.
TEST(Script, ParsesEveryActionAndSortsByTime) {
  const std::string text =
      "# warm-up\n"
      "at 1.5 release Fire\n"
      "at 0.5 press Fire\n"
      "at 1 axis Joystick Move X -0.75\n"
      "at 1 key Escape down\n"
      "at 2 click Canvas/Pause Panel/Resume\n"
      "at 2.5 send \"NPC Manager\" Die\n"
      "at 3 send Canvas/Game SelectLevel 2\n"
      "at 3 send Canvas/Game Say \"hello there\"\n"
      "\n"
      "at 9 quit\n";
  std::string error;
  auto s = ParseScript(text, "run.txt", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->actions.size(), 9u);
  const auto& a = s->actions;
  // The press at 0.5 comes first although it is written after the release at 1.5.
  EXPECT_EQ(a[0].kind, ActionKind::Press);
  EXPECT_EQ(a[0].name, "Fire");
  // Axis and key share time 1 and keep the order of the file, as do the two sends at 3. The sort
  // has to be stable, or actions meant for the same moment could swap.
  EXPECT_EQ(a[1].kind, ActionKind::Axis);
  // The name may hold spaces without quotes because the last word is the value: "Joystick Move X
  // -0.75" splits before -0.75.
  EXPECT_EQ(a[1].name, "Joystick Move X");
  EXPECT_FLOAT_EQ(a[1].value, -0.75f);
  EXPECT_EQ(a[2].kind, ActionKind::Key);
  EXPECT_TRUE(a[2].down);
  EXPECT_EQ(a[3].kind, ActionKind::Release);
  EXPECT_EQ(a[4].name, "Canvas/Pause Panel/Resume");
  // A send line has up to three parts, so a path with a space needs quotes to show where it ends.
  EXPECT_EQ(a[5].name, "NPC Manager");
  EXPECT_EQ(a[5].message, "Die");
  // The argument takes the type its text allows: 2 becomes an int, while the quoted words stay a
  // string.
  EXPECT_EQ(std::get<int>(a[6].arg), 2);
  EXPECT_EQ(std::get<std::string>(a[7].arg), "hello there");
  EXPECT_EQ(a[8].kind, ActionKind::Quit);
  EXPECT_EQ(a[8].line, 11);
}

TEST(Script, MalformedLinesAreReportedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"at 1 press Fire\nbogus line\n", "s.txt:2: expected \"at TIME ACTION ...\""},
      {"at x press Fire\n", "s.txt:1: bad time \"x\""},
      {"at -1 press Fire\n", "s.txt:1: bad time \"-1\""},
      {"at 1 jump\n", "s.txt:1: unknown action \"jump\""},
      {"at 1 press\n", "s.txt:1: press needs a name"},
      {"at 1 axis Horizontal fast\n", "s.txt:1: bad axis value \"fast\""},
      {"at 1 key Escape sideways\n", "s.txt:1: key needs a key name and down or up"},
      {"at 1 send Obj\n", "s.txt:1: send needs an object path, a message and at most one argument"},
      {"at 1 send \"Obj Die\n", "s.txt:1: unclosed quote"},
      {"at 1 quit now\n", "s.txt:1: quit takes nothing more"},
      {"at 1 layout now\n", "s.txt:1: layout takes nothing more"},
      {"at 1 axis Move X 1e300\n", "s.txt:1: bad axis value \"1e300\""},
      {"at 1e400 quit\n", "s.txt:1: bad time \"1e400\""},
      {"at nan quit\n", "s.txt:1: bad time \"nan\""},
      {"at 1 gui\n", "s.txt:1: gui needs the label of an immediate-mode button"},
      {"at 1 pad thumb 1\n", "s.txt:1: unknown pad control \"thumb\""},
      {"at 1 pad a 1\n", "s.txt:1: pad button \"a\" needs down or up"},
      {"at 1 pad lefty 1.5\n", "s.txt:1: bad pad value \"1.5\""},
      {"at 1 pad lefty up\n", "s.txt:1: bad pad value \"up\""},
      {"at 1 pad lefty\n", "s.txt:1: pad needs a control and a value (down or up for a button)"},
      {"at 1 tap 10\n", "s.txt:1: tap needs a point, X Y in canvas units"},
      {"at 1 tap 10 20 30\n", "s.txt:1: tap needs a point, X Y in canvas units"},
      {"at 1 tap left 20\n", "s.txt:1: bad tap point \"left 20\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(Script, FilesAreRegularBoundedAndMayStartWithAByteOrderMark) {
  const std::string dir = testsupport::UniqueTempPath("zorn-script-files");
  std::filesystem::create_directories(dir);
  const std::string big = dir + "/big.txt";
  // The newline takes the file one byte over the limit. The content is a single comment, so the
  // size is the only thing left to object to.
  std::ofstream(big) << std::string(kMaxScriptBytes, '#') << "\n";
  struct Case {
    std::string path;
    const char* says;
  };
  // The kind of file has to be checked before reading: /dev/zero never ends, so a plain read to
  // the end would not return.
  for (const Case& c : {Case{dir, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                        Case{big, "more than 1048576"}, Case{dir + "/none.txt", "No such file"}}) {
    std::string error;
    EXPECT_FALSE(LoadScriptFile(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }

  const std::string bom = dir + "/bom.txt";
  // The literal is split after the byte order mark because a hex escape takes as many hex digits
  // as follow, and the "a" of "at" is one.
  std::ofstream(bom) << "\xEF\xBB\xBF" "at 0.5 send A Count 99999999999\nat 1 send A Count 1e39\nat 2 send A Count 12\n";
  std::string error;
  const auto script = LoadScriptFile(bom, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->actions.size(), 3u);
  // The right time on the first action shows that the mark was skipped and not taken as part of
  // the word "at".
  EXPECT_EQ(script->actions[0].time, 0.5);
  // Beyond int: a float; beyond float: the word as it stands.
  EXPECT_EQ(std::get<float>(script->actions[0].arg), 99999999999.0f);
  EXPECT_EQ(std::get<std::string>(script->actions[1].arg), "1e39");
  EXPECT_EQ(std::get<int>(script->actions[2].arg), 12);
  std::filesystem::remove_all(dir);
}

// Plays a script against a small world in steps of 0.05 s. The player runs from a frame hook, so
// input, clicks and messages take effect within the frame whose time has reached them.
TEST(Script, DispatchFeedsInputClicksButtonsAndSendsMessages) {
  engine::World w;
  engine::GameObject* canvas = w.CreateObject("Canvas");
  engine::GameObject* target = w.CreateObject("Target", &canvas->transform());
  target->AddComponent<testsupport::Tracer>()->label = "target";
  // With updates left out, the trace holds just the calls made by the button and by the script.
  target->GetComponent<testsupport::Tracer>()->traceUpdate = false;
  engine::GameObject* btnObj = w.CreateObject("Go", &canvas->transform());
  auto* button = btnObj->AddComponent<engine::Button>();
  // The button calls Hit with 4 on the target, which the tracer records as "target.Hit(4)".
  button->onClick.calls.push_back({engine::Ref<engine::GameObject>(target), "Hit", 4});
  std::string error;
  auto script = ParseScript(
      "at 0 press Fire\nat 0.05 release Fire\nat 0.12 click Canvas/Go\nat 0.12 send Canvas/Target Die\n"
      "at 0.12 click Canvas/Nothing\nat 0.12 send Canvas/Target Nobody\nat 0.2 quit\n",
      "s", error);
  ASSERT_TRUE(script);
  ScriptPlayer player(w, *script);
  // The hook holds the player by reference, so no frame may run once the player is gone.
  w.AddFrameHook([&] { player.Dispatch(w.time().unscaledTime); });
  testsupport::Trace().clear();
  w.Frame(0.05f);  // press and release both land before this frame: down now, up next
  EXPECT_TRUE(engine::Input::GetButtonDown("Fire"));
  w.Frame(0.05f);
  EXPECT_TRUE(engine::Input::GetButtonUp("Fire"));
  testsupport::Trace().clear();
  // This frame takes the clock to 0.15, so all four lines at 0.12 run in it, in the order of the
  // file: the click's call is traced before the message.
  w.Frame(0.05f);
  EXPECT_EQ(testsupport::Trace(), (std::vector<std::string>{"target.Hit(4)", "target.Die"}));
  // A path without a button costs a warning and no more: the script goes on to the next line.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Script line 5: no button at \"Canvas/Nothing\""));
  EXPECT_FALSE(player.quitRequested());
  // Only the message that nobody took counts here. The click on a missing button does not, or this
  // would be 2.
  EXPECT_EQ(player.unanswered(), 1);  // "Nobody" has no receiver
  // A button that is not interactable takes no click.
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  // The fourth frame reaches 0.2, the time of the quit line.
  w.Frame(0.05f);
  EXPECT_TRUE(player.quitRequested());
}

TEST(Script, KeyLinesTakeTheKeysListAndEveryKeyTheBindingsUse) {
  ASSERT_TRUE(engine::Input::LoadBindings(ZORN_SOURCE_DIR "/assets/input/bindings.json"));
  std::string error;
  const auto script = ParseScript(
      "at 0 key W down\nat 0 key Left Shift down\nat 0 key Escape down\nat 0.1 key W up\nat 0.1 key Nope down\n", "s",
      error);
  ASSERT_TRUE(script) << error;
  engine::World w;
  ScriptPlayer player(w, *script);
  w.AddFrameHook([&] { player.Dispatch(w.time().unscaledTime); });
  w.Frame(0.05f);
  EXPECT_TRUE(engine::Input::GetButton("Forward"));
  EXPECT_TRUE(engine::Input::GetButton("Sprint"));
  EXPECT_TRUE(engine::Input::GetKey("Escape"));
  EXPECT_FALSE(engine::Input::GetButton("Pause")) << "the keys list's Escape is the script's own, as before";
  w.Frame(0.05f);
  w.Frame(0.05f);
  EXPECT_FALSE(engine::Input::GetButton("Forward"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Script line 5: no key \"Nope\" in the bindings"));
}

// Plays one pad script twice: without a sink the values go to the input state, with one they go to
// the sink alone.
TEST(Script, PadLinesFeedThePadSourcesOrGoToTheWindowsPad) {
  ASSERT_TRUE(engine::Input::LoadBindings(ZORN_SOURCE_DIR "/assets/input/bindings.json"));
  std::string error;
  const auto script = ParseScript("at 0 pad lefty -0.5\nat 0 pad a down\nat 0.1 pad a up\n", "s", error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->UsesPad());
  EXPECT_FALSE(ParseScript("at 0 press Fire\n", "s", error)->UsesPad());
  {
    // Headless: straight into the kit, y up as the bindings have it.
    engine::World w;
    ScriptPlayer player(w, *script);
    w.AddFrameHook([&] { player.Dispatch(w.time().unscaledTime); });
    w.Frame(0.05f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Joystick Move Y"), -0.5f);
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));
    // Two more frames take the clock to 0.15, past the release at 0.1.
    w.Frame(0.05f);
    w.Frame(0.05f);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
  }
  // The script never centres the stick, and input state outlives the world. Without this the -0.5
  // would still be there and fail the zero check at the end of the second part.
  engine::Input::ReleaseDevice("pad");
  {
    // In a window: to the pad, and nothing reaches the kit on the way.
    engine::World w;
    ScriptPlayer player(w, *script);
    std::vector<std::pair<std::string, float>> sent;
    // Once a sink is set it receives the control's name and a number; a button's down and up
    // arrive as 1 and 0.
    player.SetPadSink([&](const std::string& control, float value) { sent.emplace_back(control, value); });
    w.AddFrameHook([&] { player.Dispatch(w.time().unscaledTime); });
    for (int i = 0; i < 3; ++i) w.Frame(0.05f);
    // The stick and button lines at time 0 keep their order in the file.
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, float>>{{"lefty", -0.5f}, {"a", 1.0f}, {"a", 0.0f}}));
    EXPECT_EQ(engine::Input::GetAxisRaw("Joystick Move Y"), 0);
  }
}

namespace {
// A 1920 x 1080 canvas on a 1280 x 720 screen: a button under a disabled one
// in the same place, a free button, and a panel that shields a button behind it.
struct TapScreen {
  engine::World w;
  engine::GameObject* canvas = nullptr;
  int under = 0, covering = 0, free = 0, shielded = 0;
  engine::Button* cover = nullptr;

  TapScreen() {
    engine::Application::SetScreenSize(1280, 720);
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    Add("Under", {1300, 60}, &under);
    cover = Add("Cover", {1300, 60}, &covering);
    cover->interactable = false;
    Add("Free", {100, 60}, &free);
    Add("Shielded", {100, 600}, &shielded);
    Place(w.CreateObject("Panel", &canvas->transform()), {50, 560})->AddComponent<engine::Image>();
  }
  engine::GameObject* Place(engine::GameObject* o, engine::Vector2 at) {
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = {500, 130};
    return o;
  }
  engine::Button* Add(const char* name, engine::Vector2 at, int* clicks) {
    engine::GameObject* o = Place(w.CreateObject(name, &canvas->transform()), at);
    auto* b = o->AddComponent<engine::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};
}  // namespace

TEST(Script, TapsTouchTheTopmostWidgetUnderThePointAsAFingerDoes) {
  TapScreen s;
  std::string error;
  // Canvas units: (1550, 125) is the middle of Under and Cover, (350, 125) of Free,
  // (350, 665) of Shielded under the panel, (1000, 1000) nothing.
  const auto script = ParseScript("at 0 tap 1550 125\nat 0.1 tap 350 125\nat 0.2 tap 350 665\nat 0.3 tap 1000 1000\n",
                                  "s", error);
  ASSERT_TRUE(script) << error;
  testsupport::RunTraceFile trace;
  ASSERT_TRUE(trace.Open("zorn-tap-trace"));
  ScriptPlayer player(s.w, *script);
  s.w.AddFrameHook([&] { player.Dispatch(s.w.time().unscaledTime); });
  s.w.Frame(0.05f);
  EXPECT_EQ(s.under, 0) << "the finger lifts in the next frame";
  for (int i = 0; i < 8; ++i) s.w.Frame(0.05f);
  trace.Close();
  // The disabled button on top takes the touch; the one under it is out of reach.
  EXPECT_EQ(s.under, 0);
  EXPECT_EQ(s.covering, 0);
  EXPECT_EQ(s.free, 1);
  EXPECT_EQ(s.shielded, 0);
  std::vector<std::string> hits;
  for (const auto& line : testsupport::OfKind(testsupport::ReadTrace(trace.path()), "script"))
    if (line.value("action", "") == "tap") hits.push_back(line["hit"]);
  EXPECT_EQ(hits, (std::vector<std::string>{"Canvas/Cover", "Canvas/Free", "Canvas/Panel", ""}));

  // Moved aside, the button under it is reachable.
  s.cover->gameObject().SetActive(false);
  const auto again = ParseScript("at 0 tap 1550 125\n", "s", error);
  engine::World& w = s.w;
  ScriptPlayer second(w, *again);
  const double start = w.time().unscaledTime;
  w.AddFrameHook([&] { second.Dispatch(w.time().unscaledTime - start); });
  w.Frame(0.05f);
  w.Frame(0.05f);
  EXPECT_EQ(s.under, 1);
}

TEST(Script, InAWindowTapsGoToThePointerAtScreenPoints) {
  TapScreen s;
  std::string error;
  const auto script = ParseScript("at 0 tap 1550 125\n", "s", error);
  ASSERT_TRUE(script) << error;
  ScriptPlayer player(s.w, *script);
  std::vector<std::pair<engine::Vector2, bool>> touches;
  player.SetTouchSink([&](engine::Vector2 at, bool down) { touches.emplace_back(at, down); });
  s.w.AddFrameHook([&] { player.Dispatch(s.w.time().unscaledTime); });
  s.w.Frame(0.05f);
  ASSERT_EQ(touches.size(), 1u);
  s.w.Frame(0.05f);
  ASSERT_EQ(touches.size(), 2u);
  // Two thirds of a canvas unit per pixel at 720p.
  EXPECT_NEAR(touches[0].first.x, 1550 * 2.0f / 3, 1e-3);
  EXPECT_NEAR(touches[0].first.y, 125 * 2.0f / 3, 1e-3);
  EXPECT_TRUE(touches[0].second);
  EXPECT_FALSE(touches[1].second);
  EXPECT_EQ(s.covering + s.under, 0) << "the window's pointer, not the script, touches the widgets";
}
