// A script's taps in the real window: they are the pointer's presses, so
// the widget on top under the point takes them, as a player's click does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game_window.h"

namespace {

using windowtest::GameWindow;
using windowtest::Line;

TEST(MenuTapInWindow, TapsPressTheButtonOnTopAndADisabledOneTakesNothing) {
  // The weapon screen of a new game: Next (to the SMG, not owned), then
  // Continue (disabled for it), then Back.
  GameWindow game("PlayerSelection", "at 1.0 tap 1100 540\nat 1.5 tap 1550 125\nat 2.0 tap 150 1002\nat 2.5 quit\n");
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  ASSERT_EQ(game.WaitForEnd(60), 0) << game.Log();
  std::vector<std::string> hits, pressed;
  for (const Line& l : game.Lines()) {
    if (l.value("kind", "") == "script" && l.value("action", "") == "tap") hits.push_back(l.value("hit", ""));
    if (l.value("kind", "") == "screen_button") pressed.push_back(l.value("button", ""));
  }
  EXPECT_EQ(hits, (std::vector<std::string>{"Canvas/Next", "Canvas/Play", "Canvas/Back"}));
  EXPECT_EQ(pressed, (std::vector<std::string>{"Canvas/Next", "Canvas/Back"})) << game.Log();
}

}  // namespace
