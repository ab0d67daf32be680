// Level 1 and its screens on the desktop, played with the real mouse (X
// input, the desktop platform): while the view locks the pointer for mouse
// look a click fires, but a panel that holds the game until it is tapped
// frees the pointer while it shows, so the click presses its button; once
// it goes the view takes the pointer back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "game_window.h"

namespace {

using windowtest::GameWindow;
using windowtest::Line;

bool IsKind(const Line& l, const char* kind) { return l.value("kind", "") == kind; }

void Click(GameWindow& game, int x, int y) {
  game.MoveTo(x, y);
  game.Button(1, true);
  game.Button(1, false);
}

TEST(DesktopMouseInWindow, AClickOnOkAcknowledgesEachBriefingMessageAndFiresNothing) {
  GameWindow game("GamePlay", "", {"--level", "1"});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  int at = game.WaitForKind(0, "objective", 60);
  ASSERT_GE(at, 0) << game.Log();
  int lastShown = at;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    if (n > 1) {
      // The next message shows after a short pause: the pointer is freed for it.
      at = game.WaitFor(at, [](const Line& l) { return IsKind(l, "cursor") && l["locked"] == false; });
      ASSERT_GE(at, 0) << game.Log();
      lastShown = at;
    }
    int x = 0, y = 0;
    const std::string ok = "Levels/Level 1/Tutorial/Message " + std::to_string(n) + "/OK";
    ASSERT_TRUE(windowtest::WidgetCentre("GamePlay", ok, game.width(), game.height(), x, y)) << ok;
    Click(game, x, y);
    at = game.WaitFor(at, [n](const Line& l) { return IsKind(l, "screen_tutorial") && l["step"] == n; });
    ASSERT_GE(at, 0) << "message " << n << " not acknowledged\n" << game.Log();
  }
  // The briefing's objective is done and the game goes on, the view's again.
  const int done = game.WaitFor(at, [](const Line& l) {
    return IsKind(l, "game_event") && l["event"] == "TaskComplete" && l["source"] == "Levels/Level 1/Tutorial";
  });
  ASSERT_GE(done, 0) << game.Log();
  ASSERT_GE(game.WaitFor(lastShown, [](const Line& l) { return IsKind(l, "cursor") && l["locked"] == true; }), 0)
      << "the view takes the pointer back";
  ASSERT_GE(game.WaitFor(done, [](const Line& l) { return IsKind(l, "objective") && l["done"] == 1; }), 0);
  EXPECT_EQ(game.Stop(), 128 + 15);
  EXPECT_TRUE(windowtest::OfKind(game.Lines(), "weapon_shot").empty()) << "a click on the briefing fired";
  EXPECT_TRUE(windowtest::OfKind(game.Lines(), "weapon_dry_fire").empty());
}

TEST(DesktopMouseInWindow, TheKitMenuAndTheEndScreenTakeClicks) {
  // Level 2 has no briefing: the view holds the pointer from the start.
  GameWindow game("GamePlay", "at 4 send Demo GameLoose 0\n", {"--level", "2"});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  int at = game.WaitFor(0, [](const Line& l) { return IsKind(l, "cursor") && l["locked"] == true; }, 60);
  ASSERT_GE(at, 0) << game.Log();

  // The menu key opens the kit menu, which stops time and frees the pointer;
  // "Resume Game" (the first cell: 31 % of the width, 7.5 % of the height,
  // left of the middle at 30 % down) takes the click.
  game.Key("Escape", true);
  game.Key("Escape", false);
  at = game.WaitFor(at, [](const Line& l) { return IsKind(l, "kit_menu") && l["op"] == "open"; });
  ASSERT_GE(at, 0) << game.Log();
  ASSERT_GE(game.WaitFor(at, [](const Line& l) { return IsKind(l, "cursor") && l["locked"] == false; }), 0);
  const int w = game.width(), h = game.height();
  const int resumeX = static_cast<int>(0.5 * w - 0.31 * w - 5 + 0.31 * w / 2), resumeY = static_cast<int>(0.3375 * h);
  Click(game, resumeX, resumeY);
  at = game.WaitFor(at, [](const Line& l) { return IsKind(l, "kit_menu") && l["op"] == "resume"; });
  ASSERT_GE(at, 0) << game.Log();

  // The loss shows the failure screen while time still runs; its Retry takes
  // the click and starts the level again.
  at = game.WaitForKind(at, "level_end", 60);
  ASSERT_GE(at, 0) << game.Log();
  int x = 0, y = 0;
  ASSERT_TRUE(windowtest::WidgetCentre("GamePlay", "Canvas/LevelFailed/Retry", w, h, x, y));
  Click(game, x, y);
  ASSERT_GE(game.WaitFor(at, [](const Line& l) { return IsKind(l, "scene") && l["name"] == "GamePlay"; }, 60), 0)
      << game.Log();
  EXPECT_EQ(game.Stop(), 128 + 15);
  EXPECT_TRUE(windowtest::OfKind(game.Lines(), "weapon_shot").empty()) << "a click on a panel fired";
}

}  // namespace
