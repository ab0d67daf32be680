// The view on the movement course: look turns per frame and time scale, the
// pitch limit with recoil, the snap after a teleport, the landing dip and the
// slower follow over a step-up.
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "player/camera_control.h"
#include "player/course_fixture.h"
#include "player/smooth_mouse_look.h"

using namespace engine;
using game::SmoothMouseLook;

namespace {

class CameraLook : public zorn_test::WalkerCourse {
 protected:
  void SetUp() override {
    WalkerCourse::SetUp();
    look = w.Find("Players/PlayerRig/Camera Object")->GetComponent<SmoothMouseLook>();
    control = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>();
    ASSERT_TRUE(look && control);
  }
  SmoothMouseLook* look = nullptr;
  game::CameraControl* control = nullptr;
};

struct TurnCase {
  const char* name;
  float timeScale;
  float degrees;  // per frame of look input 1
};

class LookTurns : public CameraLook, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LookTurns, OneFrameOfFullLookInputTurnsBySensitivityTimesTimeScale) {
  Play("at 0 send Course StartAt \"Open Field\"\n", 1.0f);
  Time::SetTimeScale(GetParam().timeScale);
  const float before = look->rotationX;
  float body = w.Find("Players/PlayerRig/Player")->transform().eulerAngles().y;
  Input::SetAxis("Mouse X", 1);
  Play("", 1.0f / 60);
  Input::SetAxis("Mouse X", 0);
  EXPECT_NEAR(look->rotationX - before, GetParam().degrees, 1e-3f);
  EXPECT_NEAR(look->horizontalDelta, GetParam().degrees, 1e-3f);
  // The body follows the camera object's yaw within a frame.
  Play("", 0.5f);
  body = w.Find("Players/PlayerRig/Player")->transform().eulerAngles().y;
  EXPECT_NEAR(DeltaAngle(body, look->rotationX), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Camera, LookTurns,
                         ::testing::Values(TurnCase{"FullSpeed", 1, 4}, TurnCase{"SlowMotion", 0.5f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraLook, ThePitchNeverPassesTheLimitAndRecoilPastItIsFoldedIn) {
  Play("at 0 send Course StartAt \"Open Field\"\nat 0.5 axis Mouse Y 5\n", 0.5f);
  float highest = -1000;
  look->recoilY = 3;
  Play("", 2.0f, [&] { highest = std::max(highest, look->inputY); });
  EXPECT_NEAR(highest, 85, 1e-3f) << "the pitch with recoil stops at the limit";
  EXPECT_NEAR(look->rotationY, 82, 1e-3f);
  EXPECT_EQ(look->recoilY, 3) << "still pending";
  // A flick that alone would carry past the limit takes the recoil in.
  Input::SetAxis("Mouse Y", 21.5f);
  Play("", 1.0f / 60);
  EXPECT_EQ(look->recoilY, 0);
  EXPECT_NEAR(look->inputY, 85, 1e-3f);
  Input::SetAxis("Mouse Y", 5);
  Play("", 0.2f);
  // The camera itself looks up by the same amount.
  const Vector3 f = w.Find("Players/PlayerRig/Camera Object")->transform().forward();
  EXPECT_NEAR(glm::degrees(std::asin(f.y)), 85, 0.5f);
}

TEST_F(CameraLook, AfterATeleportTheViewSnapsInsteadOfSweeping) {
  Play("at 0 send Course StartAt \"Open Field\"\nat 1.0 send Course StartAt \"Facing East\"\n", 1.0f + 1.0f / 60);
  // A quarter turn taken in one frame, where smoothing would take many.
  const Vector3 f = w.Find("Players/PlayerRig/Camera Object")->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-3f);
  const Vector3 cam = w.Find("Players/PlayerRig/Camera Object")->transform().position();
  const Vector3 start = w.Find("Course/Facing East")->transform().position();
  EXPECT_NEAR(cam.x, start.x, 0.05f) << "and the follow does not lag behind the jump either";
  EXPECT_NEAR(cam.z, start.z, 0.05f);
}

TEST_F(CameraLook, ALongFallDipsTheViewForLandTimeAndAShortOneDoesNot) {
  Play(
      "at 0 send Course StartAt \"Before Kerb\"\nat 0.5 axis Joystick Move Y 1\nat 1.5 axis Joystick Move Y 0\n"
      "at 3 send Course StartAt \"Tower High\"\nat 3.5 axis Joystick Move Y 1\nat 4.5 axis Joystick Move Y 0\n",
      3.0f);
  float lowest = 0;
  Play("", 0.0f);
  // Over the kerb and a few small settles: no dip.
  EXPECT_EQ(control->landValue, 0);
  double dipStart = -1, dipEnd = -1;
  Play("", 3.0f, [&] {
    if (control->landValue < 0 && dipStart < 0) dipStart = Time::time();
    if (dipStart >= 0 && control->landValue == 0 && dipEnd < 0) dipEnd = Time::time();
    lowest = std::min(lowest, control->landValue);
  });
  ASSERT_GT(dipStart, 0) << "the long fall dips the view";
  EXPECT_NEAR(dipEnd - dipStart, 0.35, 0.04);
  EXPECT_NEAR(lowest, -0.35f / 2, 0.03f) << "down for half the time at one per second, then back";
  EXPECT_NEAR(control->gunDown, 0, 1e-6f);
}

TEST_F(CameraLook, TheFollowSmoothsSlowerForAMomentAfterEachStepUp) {
  const float usual = control->camSmoothSpeed;
  int slowFrames = 0, wrongFrames = 0;
  // Up the step and on across the flat beyond it.
  Play("at 0 send Course StartAt \"Before Step\"\nat 0.5 axis Joystick Move Y 1\n", 3.0f, [&] {
    if (!walker->grounded) return;
    const bool justStepped = Time::time() < walker->lastStepTime + 0.3;
    if (control->camSmoothSpeed == 0.12f) ++slowFrames;
    if (control->camSmoothSpeed != (justStepped ? 0.12f : usual)) ++wrongFrames;
  });
  EXPECT_GT(slowFrames, 3) << "the step was stepped up";
  // A physics step may fall after the frame's check: one frame of lag at each edge.
  EXPECT_LE(wrongFrames, 2);
  EXPECT_EQ(control->camSmoothSpeed, usual) << "back to the scene's value on the flat";
}

}  // namespace

// The look stick turns the view at the same rate whatever the frame rate: the
// dead zone acts on the stick, not on the stick's share of one frame.
TEST_F(CameraLook, TheLookStickTurnsAtTheSameRateAtAnyFrameRate) {
  Play("at 0 send Course StartAt \"Open Field\"\n", 1.0f);
  const auto turnOverTwoSeconds = [&](float stick, float fps) {
    // Settle the smoothed frame duration at the new rate first.
    for (int i = 0; i < int(fps); ++i) w.Frame(1.0f / fps);
    float turned = 0;
    Input::SetAxis("Joystick Look X", stick);
    for (int i = 0; i < int(2 * fps + 0.5f); ++i) {
      const float before = look->rotationX;
      w.Frame(1.0f / fps);
      turned += DeltaAngle(before, look->rotationX);
    }
    Input::SetAxis("Joystick Look X", 0);
    return turned;
  };
  for (const float stick : {1.0f, 0.6f}) {
    const float at60 = turnOverTwoSeconds(stick, 60);
    EXPECT_GT(at60, 10) << "stick " << stick << " turns the view at 60 fps";
    for (const float fps : {30.0f, 144.0f, 300.0f}) {
      SCOPED_TRACE(::testing::Message() << "stick " << stick << " at " << fps << " fps");
      EXPECT_NEAR(turnOverTwoSeconds(stick, fps), at60, 0.05f * at60);
    }
  }
}
