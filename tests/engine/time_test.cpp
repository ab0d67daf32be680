// Frame time, time scale and the physics step count.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "support/trace.h"

using namespace engine;

namespace {
// Keeps the time seen inside the latest physics step, which differs from the frame's own time.
struct StepCounter : Component {
  static constexpr const char* kTypeName = "StepCounter";
  int steps = 0;
  double lastStepTime = 0;
  void FixedUpdate() override {
    ++steps;
    lastStepTime = Time::time();
  }
};
}  // namespace

// The expected count is scale times frames times frame length, divided by the step. Half speed
// gives 0.5 * 1 s / 0.02 s = 25, and a 0.1 s frame holds five steps.
TEST(Time, PhysicsStepsFollowAccumulatedScaledTime) {
  struct Case {
    float scale, step, frame;
    int frames, expectedSteps;
  };
  const Case cases[] = {
      {1, 0.02f, 1.0f / 60, 60, 50},   // 1 s at 50 Hz
      {0.5f, 0.02f, 1.0f / 60, 60, 25},
      {0, 0.02f, 1.0f / 60, 60, 0},    // paused: no step at all
      {1, 1.0f / 60, 1.0f / 60, 60, 60},
      {1, 0.02f, 0.1f, 10, 50},        // several steps in one frame
  };
  for (const Case& c : cases) {
    // A new world for each case starts with no time left over from the one before.
    World w;
    auto* counter = w.CreateObject("S")->AddComponent<StepCounter>();
    w.time().fixedDeltaTime = c.step;
    Time::SetTimeScale(c.scale);
    testsupport::Frames(w, c.frames, c.frame);
    EXPECT_EQ(counter->steps, c.expectedSteps) << "scale " << c.scale << " step " << c.step;
  }
}

TEST(Time, StepTimeIsNowInsideAStepAndTimeSinceLoadResetsOnLoad) {
  World w;
  auto* counter = w.CreateObject("S")->AddComponent<StepCounter>();
  w.time().fixedDeltaTime = 0.02f;
  testsupport::Frames(w, 3, 0.05f);  // 7 steps by t = 0.15
  EXPECT_EQ(counter->steps, 7);
  // 0.15 / 0.02 is 7.5, so seven steps run and the last one sees 7 * 0.02 = 0.14. After the frame
  // the clock reads 0.15 again.
  EXPECT_NEAR(counter->lastStepTime, 0.14, 1e-6);
  EXPECT_NEAR(Time::time(), 0.15, 1e-6);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.15, 1e-6);
}

TEST(Time, SmoothedDeltaFollowsFramesAndLargeFramesAreClamped) {
  World w;
  testsupport::Frames(w, 10, 1.0f / 30);
  EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 30, 1e-6);
  testsupport::Frames(w, 1, 1.0f / 60);
  // A single short frame pulls the average only part of the way from 1/30 towards 1/60.
  EXPECT_GT(Time::smoothDeltaTime(), 1.0f / 60);
  EXPECT_LT(Time::smoothDeltaTime(), 1.0f / 30);
  Time::SetTimeScale(0.5f);
  testsupport::Frames(w, 1, 2.0f);  // a stall: scaled delta is clamped
  // The clamp comes before the scale, and the unscaled delta keeps the full 2 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), w.time().maximumDeltaTime * 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  const double audioBefore = Time::audioTime();
  Time::SetTimeScale(0);
  testsupport::Frames(w, 6, 0.5f);
  // Audio time ignores the scale: six frames of 0.5 s add 3 s even while paused.
  EXPECT_DOUBLE_EQ(Time::audioTime(), audioBefore + 3.0);
}
