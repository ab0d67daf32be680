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
namespace {
TEST(CourseInWindow, ExplorePad) {
  GameWindow game("MovementCourse", std::string(kCourse) +
      "at 1 pad lefty 1\nat 2.5 pad leftstick down\nat 2.6 pad leftstick up\nat 4 pad lefty 0\n"
      "at 4.2 pad a down\nat 4.3 pad a up\nat 5.5 pad b down\nat 5.6 pad b up\nat 6.5 pad rightx 1\nat 7.5 pad rightx 0\n"
      "at 8 pad righttrigger 1\nat 8.2 pad righttrigger 0\nat 9 quit\n");
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  game.WaitForKind(0, "nothing", 15);
  std::cout << "status " << game.Stop() << "\n";
  for (const auto& l : game.Lines()) {
    const std::string k = l.value("kind", "");
    if (k == "anim_state" || k == "sound" || k == "anim_event") continue;
    std::cout << l.dump() << "\n";
  }
  std::cout << game.Log();
}
}
namespace {
TEST(CourseInWindow, ExploreTouch) {
  GameWindow game("MovementCourse", kCourse, {"--platform", "Android"});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  int sx, sy, jx, jy;
  ASSERT_TRUE(windowtest::WidgetCentre("MovementCourse", "Canvas/Controls/Move Stick", game.width(), game.height(), sx, sy));
  ASSERT_TRUE(windowtest::WidgetCentre("MovementCourse", "Canvas/Controls/Jump", game.width(), game.height(), jx, jy));
  std::cout << sx << " " << sy << " " << jx << " " << jy << " window " << game.width() << "x" << game.height() << "\n";
  game.WaitForKind(0, "course_pose");
  Sleep(1);
  game.MoveTo(sx, sy);
  game.Button(1, true);
  for (int i = 1; i <= 8; ++i) { game.MoveTo(sx, sy - 10 * i); Sleep(0.02); }
  Sleep(2);
  game.Button(1, false);
  Sleep(0.5);
  for (int i = 1; i <= 8; ++i) { game.MoveTo(sx + (jx - sx) * i / 8, sy + (jy - sy) * i / 8); Sleep(0.02); }
  game.Button(1, true);
  Sleep(0.1);
  game.Button(1, false);
  Sleep(1.5);
  game.MoveTo(640, 300);
  game.Button(1, true);
  Sleep(0.1);
  game.Button(1, false);
  Sleep(0.5);
  std::cout << "status " << game.Stop() << "\n";
  for (const auto& l : game.Lines()) {
    const std::string k = l.value("kind", "");
    if (k == "anim_state" || k == "sound" || k == "anim_event") continue;
    std::cout << l.dump() << "\n";
  }
  std::cout << game.Log();
}
}
