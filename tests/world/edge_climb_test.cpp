// The climbable wall on the movement course: a jump at it is caught by the
// edge's volume and pulled up over the top, once; the mat at the wall's foot
// arms the edge again. Getting on and off is read from the run trace.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "player/course_fixture.h"
#include "player/smooth_mouse_look.h"
#include "world/edge_climb_trigger.h"

namespace {

using nlohmann::json;
using EdgeCourse = zorn_test::WalkerCourse;

TEST_F(EdgeCourse, TheEdgePullsTheBodyOverOnceAndTheMatAtItsFootArmsItAgain) {
  engine::GameObject* edge = w.Find("Wall Edge");
  ASSERT_TRUE(edge);
  auto* box = edge->GetComponent<engine::BoxCollider>();
  auto* pull = edge->GetComponent<game::EdgeClimbTrigger>();
  auto* look = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::SmoothMouseLook>();
  ASSERT_TRUE(box && pull && look);
  double disarmedAt = -1, rearmedAt = -1;
  float vy = 0, expected = 0;
  bool silent = true;
  Play(
      "at 0 send Course StartAt \"Before Climb Wall\"\n"
      "at 0.5 axis Joystick Move Y 1\n"
      "at 1.5 press Jump\nat 1.6 release Jump\n"
      "at 4.0 axis Joystick Move Y 0\n"
      // Back off the top, down past the spent edge onto the mat, and again.
      "at 4.5 axis Joystick Move Y -1\nat 5.5 axis Joystick Move Y 1\n"
      "at 6.5 press Jump\nat 6.6 release Jump\n"
      "at 9.0 axis Joystick Move Y 0\n",
      10.0f, [&] {
        const double t = engine::Time::unscaledTime();
        if (std::fabs(t - 2.5) < 0.009) {
          vy = body->velocity().y;
          // The climb's own speed from the level look, twice, and the pull.
          expected = 2 * (walker->climbSpeed * 0.25f * look->inputY / 48 + 0.2f) + pull->upwardPullForce;
        }
        if (!box->enabled() && disarmedAt < 0) disarmedAt = t;
        if (box->enabled() && disarmedAt >= 0 && rearmedAt < 0) rearmedAt = t;
        if (walker->climbing) silent = silent && walker->noClimbingSfx;
      });
  EXPECT_NEAR(vy, expected, 0.05f);
  std::vector<double> on, off;
  for (const json& l : Lines("climb")) {
    EXPECT_EQ(l["ladder"], "Wall Edge");
    EXPECT_TRUE(l["edge"].get<bool>());
    (l["active"].get<bool>() ? on : off).push_back(l["t"].get<double>());
  }
  ASSERT_EQ(on.size(), 2u);
  ASSERT_EQ(off.size(), 2u);
  // Spent on the way over, passed by on the way down, armed on the mat.
  EXPECT_NEAR(disarmedAt, off[0], 0.02);
  ASSERT_GT(rearmedAt, off[0]);
  EXPECT_LT(rearmedAt, on[1]);
  bool fellPast = false;
  for (const json& l : Lines("landed")) {
    const double t = l["t"].get<double>();
    fellPast = fellPast || (t > off[0] && t <= rearmedAt + 0.02 && l["fall"].get<float>() > 2);
  }
  EXPECT_TRUE(fellPast) << "the drop down the face is a plain fall";
  EXPECT_FALSE(box->enabled()) << "spent again by the second climb";
  EXPECT_NEAR(Pos().y, 3.8f, 0.05f) << "standing on the wall";
  EXPECT_TRUE(silent);
  EXPECT_FALSE(walker->noClimbingSfx);
  for (const json& l : Lines("footstep")) EXPECT_NE(l["surface"], "Climb");
}

}  // namespace
