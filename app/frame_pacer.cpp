#include "app/frame_pacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(int refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60)) {}

double FramePacer::Wait(double sinceLastFrame, bool vsync, int targetFrameRate) {
  if (!vsync) {
    fastFrames_ = 0;
    pacingVsync_ = false;
    if (targetFrameRate <= 0) return 0;
    return std::max(0.0, 1.0 / targetFrameRate - sinceLastFrame);
  }
  if (!pacingVsync_) {
    // A swap that waits for the display never gives frames this short in a row.
    fastFrames_ = sinceLastFrame < 0.5 * period_ ? fastFrames_ + 1 : 0;
    if (fastFrames_ < kFastFramesToPace) return 0;
    pacingVsync_ = true;
  }
  return std::max(0.0, period_ - sinceLastFrame);
}

}  // namespace app
