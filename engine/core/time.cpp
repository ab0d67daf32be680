/*
 * Gives static access to the clock values of the current world. Every accessor goes through State,
 * so reads and writes follow whichever world is current at the time of the call.
 */
#include "engine/core/time.h"

#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"

namespace engine {

TimeState& Time::State() {
  // With no current world, all callers share this one state, so values set then persist between
  // calls.
  static TimeState fallback;
  World* w = World::CurrentOrNull();
  return w ? w->time() : fallback;
}

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return State().smoothDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
  // Zero and negative steps are ignored and the old step stays.
  if (step > 0) State().fixedDeltaTime = step;
}
double Time::time() {
  const TimeState& s = State();
  return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() { return State().unscaledTime; }
double Time::timeSinceLevelLoad() { return State().timeSinceLevelLoad; }
double Time::audioTime() { return State().audioTime; }
uint64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
  TimeState& s = State();
  // Negative scales become 0, so -2 pauses. The trace line is written before the store, while the
  // old value is still there, and only on a real change.
  const float next = scale < 0 ? 0 : scale;
  if (next != s.timeScale) trace::Emit(kinds::TimeScale, {{"old", s.timeScale}, {"new", next}});
  s.timeScale = next;
}
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Time::vSyncCount() { return State().vSyncCount; }
void Time::SetVSyncCount(int count) { State().vSyncCount = count; }

}  // namespace engine
