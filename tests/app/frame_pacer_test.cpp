// The window's frame pacing: vertical sync that does not wait is held to the
// display's rate, a swap that waits is left alone, and the frame-rate cap.
#include <gtest/gtest.h>

#include "app/frame_pacer.h"

using app::FramePacer;

namespace {

TEST(FramePacer, FastFramesWithVsyncAreHeldToTheRefreshRate) {
  struct Case {
    const char* what;
    int refreshHz;
    double period;
  };
  const Case cases[] = {{"a 60 Hz display", 60, 1.0 / 60}, {"a 144 Hz display", 144, 1.0 / 144},
                        {"an unknown rate counts as 60", 0, 1.0 / 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer(c.refreshHz);
    EXPECT_DOUBLE_EQ(pacer.refreshPeriod(), c.period);
    // A frame of 3 ms: the swap did not wait. A few such frames may be a
    // driver's queue filling; a run of them is a swap that never waits.
    for (int i = 0; i + 1 < FramePacer::kFastFramesToPace; ++i) EXPECT_EQ(pacer.Wait(0.003, true, -1), 0);
    EXPECT_NEAR(pacer.Wait(0.003, true, -1), c.period - 0.003, 1e-12);
    EXPECT_TRUE(pacer.pacingVsync());
    EXPECT_EQ(pacer.Wait(c.period * 2, true, -1), 0) << "a slow frame waits for nothing";
    EXPECT_NEAR(pacer.Wait(0.001, true, -1), c.period - 0.001, 1e-12) << "and pacing stays on";
  }
}

TEST(FramePacer, ASwapThatWaitsForTheDisplayIsNotHeldBackAgain) {
  FramePacer pacer(60);
  // Frames at the display's rate, with the odd short one after a hitch.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(pacer.Wait(i % 7 == 0 ? 0.004 : 1.0 / 60, true, -1), 0);
  EXPECT_FALSE(pacer.pacingVsync());
}

TEST(FramePacer, WithoutVsyncATargetFrameRateCapsTheFrames) {
  FramePacer pacer(60);
  EXPECT_EQ(pacer.Wait(0.001, false, -1), 0) << "no cap: as fast as it renders";
  EXPECT_EQ(pacer.Wait(0.001, false, 0), 0);
  EXPECT_NEAR(pacer.Wait(0.005, false, 30), 1.0 / 30 - 0.005, 1e-12);
  EXPECT_EQ(pacer.Wait(0.05, false, 30), 0);
  // Vsync off clears what was learnt of the swap.
  for (int i = 0; i < FramePacer::kFastFramesToPace; ++i) pacer.Wait(0.001, true, -1);
  ASSERT_TRUE(pacer.pacingVsync());
  pacer.Wait(0.001, false, -1);
  EXPECT_FALSE(pacer.pacingVsync());
}

}  // namespace
