// The HUD's debug buttons in the real window: shown by --debug-view, a real
// pointer press on "Objective Done" does an objective; the debug key (F3,
// pressed on the X keyboard) takes them off the screen, so the same press
// goes by; pressed again, it brings them back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game_window.h"

namespace {

using windowtest::GameWindow;
using windowtest::Line;

// A press and release of the left button at a point of the window.
void Press(GameWindow& game, int x, int y) {
  game.MoveTo(x, y);
  game.Button(1, true);
  game.Button(1, false);
}

// The debug key down and up, each seen by the game before the next.
void DebugKey(GameWindow& game) {
  for (const bool down : {true, false}) {
    const size_t from = game.Lines().size();
    game.Key("F3", down);
    EXPECT_GE(game.WaitFor(from,
                           [&](const Line& l) {
                             return l.value("kind", "") == "input" && l.value("name", "") == "Debug View" &&
                                    l.value("edge", "") == (down ? "down" : "up");
                           }),
              0)
        << "the debug key did not reach the game\n"
        << game.Log();
  }
}

bool IsObjectiveDone(const Line& l) {
  return l.value("kind", "") == "game_event" && l.value("event", "") == "TaskComplete";
}

TEST(DebugKeyInWindow, TheDebugButtonsTakePressesOnlyWhileShown) {
  // The mouse is a finger, as on the phone: a press beside the buttons goes nowhere.
  GameWindow game("GamePlay", "at 2.5 layout\n", {"--level", "2", "--platform", "Android", "--debug-view"});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  const int last = game.WaitFor(0, [](const Line& l) {
    return l.value("kind", "") == "layout" && l.value("index", -1) == l.value("of", 0) - 1;
  });
  ASSERT_GE(last, 0) << game.Log();
  int x = -1, y = -1;
  for (const Line& l : windowtest::OfKind(game.Lines(), "layout"))
    if (l.value("path", "") == "Canvas/HUD/Debug/Objective Done") {
      x = static_cast<int>(l.value("x", 0.0) + l.value("width", 0.0) / 2);
      y = static_cast<int>(l.value("y", 0.0) + l.value("height", 0.0) / 2);
    }
  ASSERT_GE(x, 0) << "the debug view shows the debug buttons";

  size_t from = game.Lines().size();
  Press(game, x, y);
  ASSERT_GE(game.WaitFor(from, IsObjectiveDone), 0) << game.Log();

  DebugKey(game);  // off: the press at the same spot reaches nothing
  from = game.Lines().size();
  Press(game, x, y);
  DebugKey(game);  // on again
  const size_t shownAgain = game.Lines().size();
  Press(game, x, y);
  const int done = game.WaitFor(shownAgain, IsObjectiveDone);
  EXPECT_GE(done, 0) << game.Log();
  game.Stop();

  // Between the first objective and the last, only the last press did one.
  int between = 0;
  const auto& lines = game.Lines();
  for (size_t i = from; i < lines.size(); ++i) between += IsObjectiveDone(lines[i]);
  EXPECT_EQ(between, 1);
  int sources = 0;
  for (const Line& l : windowtest::OfKind(lines, "game_event"))
    if (IsObjectiveDone(l)) sources += l.value("source", "") == "demo";
  EXPECT_EQ(sources, 2) << "both from the debug object";
}

}  // namespace
