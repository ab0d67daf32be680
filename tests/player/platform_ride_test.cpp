// Riding the course's moving platform: the body steps on, is carried along
// with the view close behind, and steps off again to stand where it left.
#include <cmath>

#include "engine/core/game_object.h"
#include "player/camera_control.h"
#include "player/course_fixture.h"
#include "world/moving_platform.h"

using namespace engine;

namespace {

using PlatformRide = zorn_test::WalkerCourse;

TEST_F(PlatformRide, TheBodyRidesThePlatformAndStaysPutOnceItStepsOff) {
  GameObject* platform = w.Find("Platform");
  ASSERT_TRUE(platform);
  auto* mover = platform->GetComponent<game::MovingPlatform>();
  auto* control = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>();
  GameObject* rig = w.Find("Players/PlayerRig");
  GameObject* camObj = w.Find("Players/PlayerRig/Camera Object");
  ASSERT_TRUE(mover && control && rig && camObj);
  // On while it heads for its far end; off again over its back edge.
  Play(
      "at 0 send Course StartAt \"Before Platform\"\n"
      "at 0.3 axis \"Joystick Move Y\" 1\nat 1.4 axis \"Joystick Move Y\" 0\n"
      "at 6.0 axis \"Joystick Move Y\" -1\nat 7.0 axis \"Joystick Move Y\" 0\n",
      1.8f);
  ASSERT_TRUE(walker->playerParented) << "on board at z " << Pos().z;
  EXPECT_EQ(mover->direction, -1.0f) << "on its way out, away from the start point";
  const Vector3 boarded = Pos();
  const Vector3 deckAt = platform->transform().position();
  Play("", 4.0f);  // 0.6 m/s along each axis, on the diagonal
  EXPECT_EQ(mover->direction, -1.0f);
  const Vector3 carried = platform->transform().position() - deckAt;
  EXPECT_NEAR(carried.x, -carried.z, 1e-3f) << "the diagonal on which x falls as z rises";
  EXPECT_NEAR(carried.z, -2.4f, 0.05f);
  EXPECT_NEAR(Pos().x - boarded.x, carried.x, 0.1f);
  EXPECT_NEAR(Pos().z - boarded.z, carried.z, 0.1f);
  EXPECT_TRUE(walker->grounded);
  // The view keeps up: almost no follow smoothing while riding.
  EXPECT_NEAR(control->lerpSpeedAmt, 0.01f, 1e-3f);
  EXPECT_LT(glm::length(Vector3(control->camPos.x, 0, control->camPos.z) - Vector3(Pos().x, 0, Pos().z)), 0.05f);

  Play("", 1.4f);  // backs off the trailing edge
  EXPECT_FALSE(walker->playerParented);
  // The rig was never taken apart.
  EXPECT_EQ(player->transform().parent(), &rig->transform());
  EXPECT_EQ(camObj->transform().parent(), &rig->transform());
  Play("", 0.8f);
  const Vector3 left = Pos();
  Play("", 3.0f);
  EXPECT_LT(glm::length(Pos() - left), 0.05f) << "the body stays where it stepped off";
  EXPECT_NEAR(control->lerpSpeedAmt, control->camSmoothSpeed, 1e-3f);
}

}  // namespace
