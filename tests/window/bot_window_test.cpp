// The player bot in the window: its taps are the pointer's presses on the
// phone's screen, its look and fire the same input names as headless.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "window/game_window.h"

TEST(BotInWindow, AcknowledgesTheBriefingWithThePointerAndShootsBothHostiles) {
  // On a phone the pointer is a finger; on the desktop it looks while the view has the cursor.
  windowtest::GameWindow game("GamePlay", "", {"--bot", "--platform", "Android", "--level", "1"});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  ASSERT_TRUE(game.WaitForCount(0, "screen_tutorial", 3, 60)) << game.Log();
  ASSERT_TRUE(game.WaitForCount(0, "npc_died", 2, 60)) << game.Log();
  for (const auto& l : windowtest::OfKind(game.Lines(), "npc_died")) EXPECT_EQ(l["cause"], "player") << l.dump();
  for (const auto& l : windowtest::OfKind(game.Lines(), "script")) {
    if (l["action"] == "tap") {
      EXPECT_EQ(l["hit"].get<std::string>().rfind("Levels/Level 1/Tutorial/", 0), 0u) << l.dump();
    }
  }
  EXPECT_EQ(game.Stop(), 128 + 15);
}
