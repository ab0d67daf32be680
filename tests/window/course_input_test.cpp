// Exploratory.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "window/game_window.h"

namespace {
using windowtest::GameWindow;
constexpr const char* kCourse = "at 0 send Course StartAt \"Open Field\"\nat 0 send Course TracePose 0.1\n";

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

TEST(CourseInWindow, Explore) {
  GameWindow game("MovementCourse", kCourse);
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  int at = game.WaitForKind(0, "course_pose");
  ASSERT_GE(at, 0) << game.Log();
  Sleep(1);
  game.Key("w", true);
  Sleep(1.5);
  game.Key("Shift_L", true);
  Sleep(1.5);
  game.Key("Shift_L", false);
  game.Key("w", false);
  game.Key("space", true);
  Sleep(0.1);
  game.Key("space", false);
  Sleep(1.5);
  game.Key("c", true);
  Sleep(0.1);
  game.Key("c", false);
  Sleep(1);
  for (int i = 0; i < 20; ++i) { game.MoveBy(8, 10); Sleep(0.02); }
  Sleep(1);
  game.Button(1, true);
  Sleep(0.1);
  game.Button(1, false);
  Sleep(1);
  std::cout << "status " << game.Stop() << "\n";
  for (const auto& l : game.Lines()) {
    const std::string k = l.value("kind", "");
    if (k == "anim_state" || k == "sound" || k == "anim_event") continue;
    std::cout << l.dump() << "\n";
  }
  std::cout << game.Log();
}
}  // namespace
