#pragma once
// How long the window waits before its next frame. With vertical sync asked
// for, the swap normally waits for the display; where it does not (a virtual
// X server, a driver without it) the frames would run as fast as the machine
// renders, so once the frames are seen to come much faster than the display
// refreshes, the pacer holds them to the refresh rate itself. Without vertical
// sync a positive target frame rate caps the frames.
namespace app {

class FramePacer {
 public:
  // `refreshHz` is the display's refresh rate; 0 or less when unknown (60 then).
  explicit FramePacer(int refreshHz);

  // Called once a frame before the game's frame, with the seconds since the
  // previous frame began; returns the seconds to wait before it starts.
  double Wait(double sinceLastFrame, bool vsync, int targetFrameRate);

  double refreshPeriod() const { return period_; }
  // True once frames with vertical sync have been seen not to wait for the display.
  bool pacingVsync() const { return pacingVsync_; }

  // Frames in a row, each shorter than half a refresh, that show the swap does not wait.
  static constexpr int kFastFramesToPace = 10;

 private:
  double period_;
  int fastFrames_ = 0;
  bool pacingVsync_ = false;
};

}  // namespace app
