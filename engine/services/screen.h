#pragma once
// The screen: its size in pixels and whether it may sleep. Headless runs
// use a setting (1280 x 720 unless the runner is told otherwise); the window
// sets the size of its drawing area every frame. Process-wide, like the
// display it stands for.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  // Sleep time-out values: never sleep, or leave it to the system.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int width();
  static int height();
  // Sizes below 1 pixel are taken as 1.
  static void SetSize(int width, int height);

  // Seconds of no input before the screen may dim, or one of the values
  // above (the default is the system's setting).
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
  static bool neverSleep() { return sleepTimeout() == kNeverSleep; }

  // Back to the defaults (process reset between tests).
  static void Reset();
};

}  // namespace engine
