#include "bot/bot_walk.h"

#include <cmath>

#include "bot/view_angles.h"
#include "engine/math/mathf.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/physics.h"
#include "framework/layers.h"

namespace bot {

using engine::Vector3;

namespace {
// What a walking body bumps into: the world, not the player's own body, its
// lean collider or weapon models, nor pickups.
constexpr int kBodyMask = ~(game::layers::Mask(game::layers::kPlayer) | game::layers::Mask(8) |
                            game::layers::Mask(20) | game::layers::Mask(9));
}  // namespace

void Walker::Plan(engine::World& world, double now, const Vector3& feet, const Vector3& goal) {
  wayTo_ = goal;
  wayTime_ = now;
  wayAt_ = 0;
  engine::NavigationWorld* nav = engine::NavigationWorld::Find(world);
  if (!nav || !nav->FindPath(feet, goal, Vector3(2, 4, 2), way_) || way_.empty()) {
    // Off the mesh: straight at it.
    way_.assign(1, goal);
  } else if (LevelDistance(way_.back(), goal) > tuning_.arriveWithin) {
    // The mesh ends short of it (across water): on straight from there.
    way_.push_back(goal);
  }
}

bool Walker::Clear(const Vector3& from, const Vector3& to) const {
  // A body's width swept at knee height, from the feet to the corner.
  Vector3 d = to - from;
  d.y = 0;
  const float length = glm::length(d);
  if (length < 0.01f) return true;
  const Vector3 knee = from + Vector3(0, tuning_.sweepHeight, 0);
  engine::RaycastHit hit;
  return !engine::Physics::SphereCast(knee, tuning_.bodyRadius, d / length, hit, length, kBodyMask,
                                      engine::QueryTriggerInteraction::Ignore);
}

void Walker::CheckProgress(double now, const Vector3& feet) {
  if (now - checkTime_ > 2 * tuning_.stuckSeconds) {
    // Just started (again): judge from here.
    checkTime_ = now;
    checkFrom_ = feet;
    return;
  }
  if (now - checkTime_ < tuning_.stuckSeconds) return;
  if (LevelDistance(feet, checkFrom_) < tuning_.stuckDistance && now >= stepUntil_) {
    ++stuck_;
    stepUntil_ = now + tuning_.sideStepSeconds;
    stepSide_ = -stepSide_;
    wayTime_ = -1e9;  // look the way up again after the step
  }
  checkTime_ = now;
  checkFrom_ = feet;
}

bool Walker::Toward(engine::World& world, double now, const Vector3& feet, float yaw, const Vector3& goal,
                    Stride& out) {
  out = Stride{};
  if (LevelDistance(wayTo_, goal) > 0.5f || (now >= stepUntil_ && now - wayTime_ >= tuning_.repathSeconds))
    Plan(world, now, feet, goal);
  // Past each corner reached, and on to the next one while the body would
  // pass clear of everything straight there.
  while (wayAt_ + 1 < way_.size() &&
         (LevelDistance(way_[wayAt_], feet) < tuning_.cornerReach || Clear(feet, way_[wayAt_ + 1])))
    ++wayAt_;
  if (wayAt_ >= way_.size() || (wayAt_ + 1 == way_.size() && LevelDistance(way_[wayAt_], feet) < tuning_.arriveWithin)) {
    Pause();
    return false;
  }
  CheckProgress(now, feet);
  const Vector3 to = way_[wayAt_] - feet;
  out.yawError = engine::DeltaAngle(yaw, YawOf(to));
  if (now < stepUntil_) {
    // Backing off a little to one side.
    out.moveX = stepSide_;
    out.moveY = -0.5f;
    return true;
  }
  // The stick pushed straight at the corner whatever the view's error; past
  // a right angle off, the view turns first.
  if (std::fabs(out.yawError) > tuning_.walkWithin) return true;
  const float r = out.yawError / kRad2Deg;
  out.moveX = std::round(std::sin(r) * 100.0f) / 100.0f;
  out.moveY = std::round(std::cos(r) * 100.0f) / 100.0f;
  return true;
}

}  // namespace bot
