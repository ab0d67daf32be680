// The movement course in a real window, walked with real device events as
// bound in assets/input/bindings.json: keys and the mouse through the X
// server (XTEST), a game pad through SDL's virtual joystick, and the
// on-screen controls pressed with the mouse as a finger. What each did is
// read back from the run trace: the input edges, the player's kinds and the
// course's pose report.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/math/mathf.h"
#include "window/game_window.h"

namespace {

using windowtest::GameWindow;
using windowtest::Line;

// The open field, facing +z, the pose traced every 0.1 s.
constexpr const char* kOpenField =
    "at 0 send Course StartAt \"Open Field\"\n"
    "at 0 send Course TracePose 0.1\n";

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool Is(const Line& l, const char* kind) { return l.value("kind", "") == kind; }
bool IsInput(const Line& l, const char* name, const char* edge) {
  return Is(l, "input") && l.value("name", "") == name && l.value("edge", "") == edge;
}
float Yaw(const Line& pose) { return pose.value("yaw", 0.0f); }

// The view's turn over the poses between two lines, summed pose to pose so
// that more than a whole turn still counts.
float TurnBetween(const std::vector<Line>& lines, size_t from, size_t to) {
  float turn = 0;
  const Line* last = nullptr;
  for (size_t i = from; i <= to && i < lines.size(); ++i) {
    if (!Is(lines[i], "course_pose")) continue;
    if (last) turn += engine::DeltaAngle(Yaw(*last), Yaw(lines[i]));
    last = &lines[i];
  }
  return turn;
}

class CourseInWindow : public ::testing::Test {
 protected:
  // Opens the course in a window and waits for its first pose report.
  void Open(const std::string& script = "", const std::vector<std::string>& args = {}) {
    game = std::make_unique<GameWindow>("MovementCourse", kOpenField + script, args);
    std::string why;
    ASSERT_TRUE(game->Show(why)) << why;
    // A few reports in: the body has settled at the start point.
    ASSERT_TRUE(game->WaitForCount(0, "course_pose", 3)) << game->Log();
  }
  size_t Mark() { return game->Lines().size(); }
  // The latest pose report.
  Line Pose() {
    const Line* p = windowtest::PoseBefore(game->Lines(), game->Lines().size());
    return p ? *p : Line::object();
  }
  // Waits for `reports` more pose reports, so what was set going has settled.
  void Settle(int reports = 4) { ASSERT_TRUE(game->WaitForCount(Mark(), "course_pose", reports)); }
  int WaitForInput(size_t from, const char* name, const char* edge) {
    return game->WaitFor(from, [&](const Line& l) { return IsInput(l, name, edge); });
  }

  std::unique_ptr<GameWindow> game;
};

TEST_F(CourseInWindow, KeysWalkSprintJumpAndCrouchAsBound) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const Line start = Pose();

  // W walks forward; Left Shift sprints.
  size_t mark = Mark();
  game->Key("w", true);
  ASSERT_GE(WaitForInput(mark, "Forward", "down"), 0) << game->Log();
  ASSERT_TRUE(game->WaitForCount(mark, "footstep", 2));
  game->Key("Shift_L", true);
  EXPECT_GE(game->WaitFor(mark, [](const Line& l) { return Is(l, "sprint") && l.value("active", false); }), 0);
  EXPECT_GE(WaitForInput(mark, "Sprint", "down"), 0);
  game->Key("Shift_L", false);
  game->Key("w", false);
  ASSERT_GE(WaitForInput(mark, "Forward", "up"), 0);
  Settle();
  const Line walked = Pose();
  EXPECT_GT(walked.value("z", 0.0f) - start.value("z", 0.0f), 2.0f) << "forward is +z at the start";
  EXPECT_NEAR(walked.value("x", 0.0f), start.value("x", 0.0f), 0.2f);
  EXPECT_NEAR(engine::DeltaAngle(Yaw(start), Yaw(walked)), 0, 0.5f) << "keys do not turn the view";

  // Space jumps, even pressed and let go as fast as the X server takes it
  // (both edges may come between two frames).
  mark = Mark();
  game->Key("space", true);
  game->Key("space", false);
  const int landed = game->WaitForKind(mark, "landed");
  ASSERT_GE(landed, 0) << game->Log();
  EXPECT_GE(WaitForInput(mark, "Jump", "down"), 0);
  float highest = -1e9f;
  for (size_t i = mark; i < static_cast<size_t>(landed); ++i)
    if (Is(game->Lines()[i], "course_pose")) highest = std::max(highest, game->Lines()[i].value("y", -1e9f));
  EXPECT_GT(highest, walked.value("y", 0.0f) + 0.3f) << "the body rose before it landed";

  // Left Ctrl crouches.
  mark = Mark();
  game->Key("Control_L", true);
  EXPECT_GE(game->WaitFor(mark, [](const Line& l) { return Is(l, "stance") && l.value("stance", "") == "crouch"; }),
            0);
  game->Key("Control_L", false);

  EXPECT_EQ(game->Stop(), 128 + 15) << "a clean stop on SIGTERM\n" << game->Log();
}

TEST_F(CourseInWindow, TheLockedMouseTurnsTheViewPastTheScreenEdgeAndItsLeftButtonFires) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Right by small moves, as a hand moves a mouse. (Moves come apart in
  // time: SDL takes two equal raw motions in the same millisecond for one
  // event seen twice.)
  auto turnRight = [&](int pixels) {
    const size_t from = Mark();
    for (int moved = 0; moved < pixels; moved += 20) {
      game->MoveBy(20, 0);
      Pause(0.02);
    }
    Settle();
    return TurnBetween(game->Lines(), from, game->Lines().size());
  };
  const float first = turnRight(200);
  EXPECT_GT(first, 5) << "moving right turns the view right";
  // From the middle of the window a free pointer meets the screen's edge
  // after 640 pixels; the locked one keeps turning the view.
  const float more = turnRight(800);
  EXPECT_GT(more, 3 * first);

  // The hidden pointer still has a place, which SDL keeps inside the window:
  // drive it into the top left corner, then onto the look stick, looking down
  // on the way. The left button there fires: the locked pointer is no finger
  // on the control under it.
  int stickX = 0, stickY = 0;
  ASSERT_TRUE(windowtest::WidgetCentre("MovementCourse", "Canvas/Controls/Look Stick", game->width(),
                                       game->height(), stickX, stickY));
  for (int i = 0; i < 20; ++i) {
    game->MoveBy(-100, -60);
    Pause(0.02);
  }
  Settle();
  const float pitch = Pose().value("pitch", 0.0f);
  for (int i = 1; i <= 20; ++i) {
    game->MoveBy(stickX * i / 20 - stickX * (i - 1) / 20, stickY * i / 20 - stickY * (i - 1) / 20);
    Pause(0.02);
  }
  Settle();
  EXPECT_LT(Pose().value("pitch", 0.0f), pitch - 5) << "down looks down";
  const size_t mark = Mark();
  game->Button(1, true);
  game->Button(1, false);
  EXPECT_GE(WaitForInput(mark, "Fire", "down"), 0) << game->Log();
  EXPECT_GE(game->WaitForKind(mark, "weapon_shot"), 0);
}

TEST_F(CourseInWindow, AGamePadWalksSprintsJumpsCrouchesTurnsAndFires) {
  // The pad as SDL reports it, moved by the run script: each step at its
  // time, what it led to read from the trace after the run.
  ASSERT_NO_FATAL_FAILURE(Open(
      "at 0.5 pad lefty 1\n"
      "at 1.5 pad leftstick down\n"
      "at 1.6 pad leftstick up\n"
      "at 2.5 pad lefty 0\n"
      "at 3.0 pad a down\n"
      "at 3.1 pad a up\n"
      "at 4.2 pad b down\n"
      "at 4.3 pad b up\n"
      "at 4.8 pad rightx 1\n"
      "at 5.8 pad rightx 0\n"
      "at 6.0 pad righttrigger 1\n"
      "at 6.2 pad righttrigger 0\n"
      "at 6.6 quit\n"));
  ASSERT_EQ(game->WaitForEnd(60), 0) << "the script's quit ends the run\n" << game->Log();
  const std::vector<Line>& lines = game->Lines();
  auto scriptLine = [&](int line) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (Is(lines[i], "script") && lines[i].value("line", 0) == line) return i;
    ADD_FAILURE() << "script line " << line << " never ran";
    return lines.size();
  };
  auto firstAfter = [&](size_t from, const std::function<bool(const Line&)>& match) {
    for (size_t i = from; i < lines.size(); ++i)
      if (match(lines[i])) return i;
    return lines.size();
  };
  EXPECT_NE(game->Log().find("A virtual game pad plays the script's pad lines"), std::string::npos) << game->Log();

  // The left stick forward walks forward (lines 3 to 6: stick up ... stick back).
  const size_t stickUp = scriptLine(3), stickBack = scriptLine(6);
  const Line before = *windowtest::PoseBefore(lines, stickUp);
  const Line walked = *windowtest::PoseBefore(lines, scriptLine(7));
  EXPECT_GT(walked.value("z", 0.0f) - before.value("z", 0.0f), 1.5f);
  EXPECT_NEAR(walked.value("x", 0.0f), before.value("x", 0.0f), 0.2f);
  EXPECT_LT(firstAfter(stickUp, [](const Line& l) { return Is(l, "footstep"); }), stickBack);
  // A click of the stick sprints.
  EXPECT_LT(firstAfter(scriptLine(4), [](const Line& l) { return IsInput(l, "Sprint", "down"); }), stickBack);
  EXPECT_LT(firstAfter(scriptLine(4), [](const Line& l) { return Is(l, "sprint") && l.value("active", false); }),
            stickBack);
  // A jumps; B crouches.
  const size_t a = scriptLine(7), b = scriptLine(9);
  EXPECT_LT(firstAfter(a, [](const Line& l) { return IsInput(l, "Jump", "down"); }), b);
  EXPECT_LT(firstAfter(a, [](const Line& l) { return Is(l, "landed"); }), b);
  EXPECT_LT(firstAfter(b, [](const Line& l) { return Is(l, "stance") && l.value("stance", "") == "crouch"; }),
            scriptLine(11));
  // The right stick to the right turns the view right, and nothing else did.
  const size_t look = scriptLine(11), lookBack = scriptLine(12);
  EXPECT_NEAR(TurnBetween(lines, 0, look), 0, 0.5f);
  EXPECT_GT(TurnBetween(lines, look, lookBack + 3), 1.0f);
  // The right trigger fires; a trigger at rest did not.
  const size_t trigger = scriptLine(13);
  EXPECT_EQ(firstAfter(0, [](const Line& l) { return Is(l, "weapon_shot"); }),
            firstAfter(trigger, [](const Line& l) { return Is(l, "weapon_shot"); }));
  EXPECT_LT(firstAfter(trigger, [](const Line& l) { return Is(l, "weapon_shot"); }), lines.size());
}

TEST_F(CourseInWindow, OnAPhoneTheMouseIsAFingerOnTheOnScreenControls) {
  ASSERT_NO_FATAL_FAILURE(Open("", {"--platform", "Android"}));
  int stickX = 0, stickY = 0, jumpX = 0, jumpY = 0;
  ASSERT_TRUE(windowtest::WidgetCentre("MovementCourse", "Canvas/Controls/Move Stick", game->width(), game->height(),
                                       stickX, stickY));
  ASSERT_TRUE(windowtest::WidgetCentre("MovementCourse", "Canvas/Controls/Jump", game->width(), game->height(), jumpX,
                                       jumpY));
  const Line start = Pose();

  // A drag up on the move stick walks forward; the finger's way there and
  // back does not turn the view.
  size_t mark = Mark();
  game->MoveTo(stickX, stickY);
  game->Button(1, true);
  for (int i = 1; i <= 8; ++i) {
    game->MoveTo(stickX, stickY - 10 * i);
    Pause(0.02);
  }
  ASSERT_TRUE(game->WaitForCount(mark, "footstep", 2)) << game->Log();
  game->Button(1, false);
  Settle();
  const Line walked = Pose();
  EXPECT_GT(walked.value("z", 0.0f) - start.value("z", 0.0f), 1.0f);
  EXPECT_NEAR(walked.value("x", 0.0f), start.value("x", 0.0f), 0.2f);

  // A tap on the jump button jumps, even when its press and release come between two frames.
  for (int i = 1; i <= 8; ++i) {
    game->MoveTo(stickX + (jumpX - stickX) * i / 8, stickY + (jumpY - stickY) * i / 8);
    Pause(0.02);
  }
  mark = Mark();
  game->Button(1, true);
  game->Button(1, false);
  EXPECT_GE(WaitForInput(mark, "Jump", "down"), 0) << game->Log();
  EXPECT_GE(game->WaitForKind(mark, "landed"), 0);

  // A tap beside the controls, over the 3D view, is no shot.
  game->MoveTo(game->width() / 2, game->height() / 3);
  mark = Mark();
  game->Button(1, true);
  game->Button(1, false);
  Settle();
  EXPECT_EQ(windowtest::OfKind(game->Lines(), "weapon_shot", mark).size(), 0u);
  EXPECT_NEAR(TurnBetween(game->Lines(), 0, game->Lines().size()), 0, 0.5f) << "the finger never looked";
  EXPECT_EQ(game->Stop(), 128 + 15) << game->Log();
}

}  // namespace
