#pragma once
// Game time. Scaled values stand still at time scale 0; unscaled ones and
// the audio clock keep going. Read anywhere through the static accessors,
// which see the current world.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled, clamped by maximumDeltaTime
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;    // smoothed unscaled delta x time scale: exactly 0 when paused
  float smoothUnscaled = 0;
  double time = 0;              // scaled
  double unscaledTime = 0;
  double timeSinceLevelLoad = 0;
  double fixedTime = 0;
  double audioTime = 0;          // the audio clock: real time while audio runs
  bool audioRunning = true;
  uint64_t frameCount = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool inFixedStep = false;
  double accumulator = 0;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  // "now": the frame's time, or the step's time inside a physics step.
  static double time();
  static double unscaledTime();
  static double timeSinceLevelLoad();
  static double audioTime();
  static uint64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int count);
  static TimeState& State();
};

}  // namespace engine
