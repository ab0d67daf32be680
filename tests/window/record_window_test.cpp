// A person's play in the window, recorded with --record-script and played
// back from the recording: the same trace, byte for byte.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/trace.h"
#include "window/game_window.h"

namespace {

using windowtest::GameWindow;
using windowtest::Line;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool IsInputEdge(const Line& l, const char* name, const char* edge) {
  return l.value("kind", "") == "input" && l.value("name", "") == name && l.value("edge", "") == edge;
}

// The course's open field; the run ends itself, so that the replay ends in
// the same frame.
constexpr const char* kCourse =
    "at 0 send Course StartAt \"Open Field\"\n"
    "at 0 send Course TracePose 0.1\n"
    "at 8 quit\n";

}  // namespace

TEST(RecordInWindow, RealKeysAndMousePlayBackIntoTheSameTrace) {
  const std::string recording = testsupport::UniqueTempPath("zorn-window-recording.txt");
  std::string firstTrace;
  {
    GameWindow game("MovementCourse", kCourse, {"--record-script", recording});
    std::string why;
    ASSERT_TRUE(game.Show(why)) << why;
    ASSERT_TRUE(game.WaitForCount(0, "course_pose", 3)) << game.Log();
    const size_t mark = game.Lines().size();
    game.Key("w", true);
    ASSERT_GE(game.WaitFor(mark, [](const Line& l) { return IsInputEdge(l, "Forward", "down"); }), 0) << game.Log();
    game.MoveBy(60, 0);
    ASSERT_TRUE(game.WaitForCount(mark, "course_pose", 4));
    game.Key("w", false);
    game.Button(1, true);
    ASSERT_GE(game.WaitFor(mark, [](const Line& l) { return IsInputEdge(l, "Fire", "down"); }), 0) << game.Log();
    game.Button(1, false);
    ASSERT_GE(game.WaitFor(mark, [](const Line& l) { return IsInputEdge(l, "Fire", "up"); }), 0) << game.Log();
    ASSERT_EQ(game.WaitForEnd(), 0) << game.Log();
    firstTrace = FileText(game.tracePath());
  }
  const std::string recorded = FileText(recording);
  EXPECT_NE(recorded.find(" key W down\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" key W up\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" source mouse:x "), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" source mouse:left 1\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" send Course StartAt \"Open Field\"\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" quit\n"), std::string::npos) << recorded;

  // Played back in the window with no hand on the keys (recorded again, which
  // steps the frames as the first run did).
  const std::string again = testsupport::UniqueTempPath("zorn-window-recording-again.txt");
  GameWindow replay("MovementCourse", recorded, {"--record-script", again});
  ASSERT_EQ(replay.WaitForEnd(60), 0) << replay.Log();
  EXPECT_EQ(FileText(replay.tracePath()), firstTrace);
  EXPECT_EQ(FileText(again), recorded);
}
