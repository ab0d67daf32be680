#include "engine/kits/waypoint_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"
#include "engine/kits/waypoint_path.h"

namespace engine {

void WaypointMover::Reflect(TypeBuilder<WaypointMover>& t) {
  t.field("path", &WaypointMover::path)
      .field("speed", &WaypointMover::speed)
      .field("moveOnStart", &WaypointMover::moveOnStart)
      .field("faceAlongPath", &WaypointMover::faceAlongPath)
      .message("StartMoving", &WaypointMover::StartMoving)
      .message("Pause", &WaypointMover::Pause)
      .message("Resume", &WaypointMover::Resume)
      .message("Stop", &WaypointMover::Stop)
      .message("SetPath", &WaypointMover::SetPathOf)
      .message("SetSpeed", &WaypointMover::SetSpeed);
}

void WaypointMover::Start() {
  if (moveOnStart && !moving_) StartMoving();
}

void WaypointMover::StartMoving() {
  moving_ = true;
  paused_ = false;
  pauseLeft_ = 0;
  next_ = 0;
  ++epoch_;
}

void WaypointMover::Pause(float seconds) {
  if (!moving_) return;
  paused_ = true;
  pauseLeft_ = std::max(0.0f, seconds);
  ++epoch_;
}

void WaypointMover::Resume() {
  paused_ = false;
  pauseLeft_ = 0;
}

void WaypointMover::Stop() {
  moving_ = false;
  paused_ = false;
  pauseLeft_ = 0;
  next_ = 0;
  ++epoch_;
}

void WaypointMover::SetPath(WaypointPath* p) {
  path = p;
  next_ = 0;
  ++epoch_;
}

void WaypointMover::SetPathOf(GameObject* carrier) { SetPath(carrier ? carrier->GetComponent<WaypointPath>() : nullptr); }

void WaypointMover::SetSpeed(float metresPerSecond) { speed = metresPerSecond; }

void WaypointMover::Update() {
  if (!moving_) return;
  float dt = world().time().deltaTime;
  if (paused_) {
    // A timed pause ends within the frame; the rest of the frame is moved.
    if (pauseLeft_ <= 0) return;
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;
    dt = -pauseLeft_;
    Resume();
  }
  if (dt > 0 && speed > 0) Advance(speed * dt);
}

void WaypointMover::Advance(float distance) {
  Transform& t = transform();
  const Ref<WaypointMover> self(this);
  const uint32_t epoch = epoch_;
  // A frame makes at most one arrival per waypoint that took moving to
  // reach: a speed that would go round the path many times in a frame goes
  // round it once, and the rest of the distance is dropped. A path with no
  // usable waypoint (or only ones that go nowhere) ends the move rather than
  // spinning here.
  size_t arrivals = 0;
  for (int guard = 0; moving_; ++guard) {
    WaypointPath* p = path.get();
    if (!p || p->waypoints.empty() || guard > 2 * static_cast<int>(p->waypoints.size()) + 2) {
      moving_ = false;
      return;
    }
    next_ = std::clamp(next_, 0, static_cast<int>(p->waypoints.size()) - 1);
    const int index = next_;
    Transform* target = p->waypoints[index].point.get();
    const bool last = index + 1 >= static_cast<int>(p->waypoints.size());
    if (!target) {  // a waypoint that is gone is passed over, with no calls
      if (last && !p->loop) moving_ = false;
      next_ = last ? 0 : index + 1;
      continue;
    }
    const Vector3 from = t.position();
    const Vector3 to = target->position() - from;
    const float d = glm::length(to);
    if (faceAlongPath && d > 1e-5f && std::hypot(to.x, to.z) > 1e-5f)
      t.SetRotation(LookRotation(Vector3(to.x, 0, to.z)));
    if (d > distance) {
      t.SetPosition(from + to * (distance / d));
      return;
    }
    // Arrival: placed on the waypoint before its calls run.
    t.SetPosition(target->position());
    distance -= d;
    if (last && !p->loop) moving_ = false;
    next_ = last ? 0 : index + 1;
    if (d > 1e-5f) guard = 0;  // only arrivals that go nowhere count toward the guard
    if (trace::On())
      trace::Emit(kinds::Waypoint, {{"object", gameObject().name}, {"path", p->gameObject().name}, {"index", index}});
    const size_t waypoints = p->waypoints.size();
    p->waypoints[index].onArrive.Invoke();
    // The calls may have redirected, paused, stopped or destroyed the mover.
    if (!self.get() || epoch != epoch_ || paused_) return;
    if (d > 1e-5f && ++arrivals >= waypoints) return;
  }
}

}  // namespace engine
