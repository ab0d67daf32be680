#pragma once
// How the bot gets somewhere on foot, as a careful player does: it asks the
// navigation mesh for the way and walks it corner by corner, cutting to the
// next corner only when its body would pass clear of everything on the way
// there; when it notices it has stopped getting anywhere it looks the way up
// again and steps aside (the other side the next time).
#include <vector>

#include "bot/bot_tuning.h"
#include "engine/math/types.h"

namespace engine {
class World;
}

namespace bot {

struct Stride {
  float moveX = 0, moveY = 0;  // the move stick, in the view's frame
  float yawError = 0;          // what the view must turn to face the way (degrees)
};

class Walker {
 public:
  explicit Walker(const BotTuning& tuning) : tuning_(tuning) { way_.reserve(64); }
  // The stride from `feet` (seen with the view at `yaw`) towards `goal` at
  // game time `now`; false once there (or with nowhere to go).
  bool Toward(engine::World& world, double now, const engine::Vector3& feet, float yaw,
              const engine::Vector3& goal, Stride& out);
  // Walking stopped (fighting, a cut-scene): progress is judged afresh.
  void Pause() { checkTime_ = -1e9; }
  int stuckCount() const { return stuck_; }

 private:
  void Plan(engine::World& world, double now, const engine::Vector3& feet, const engine::Vector3& goal);
  bool Clear(const engine::Vector3& from, const engine::Vector3& to) const;
  void CheckProgress(double now, const engine::Vector3& feet);

  BotTuning tuning_;
  std::vector<engine::Vector3> way_;
  size_t wayAt_ = 0;
  engine::Vector3 wayTo_{0, 0, 0};
  double wayTime_ = -1e9;
  // Progress: where the feet were when last judged, and when.
  engine::Vector3 checkFrom_{0, 0, 0};
  double checkTime_ = -1e9;
  // A side-step under way until this time, to this side (+1 right).
  double stepUntil_ = -1e9;
  float stepSide_ = 1;
  int stuck_ = 0;
};

}  // namespace bot
