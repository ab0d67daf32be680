/*
 * Switches a set of bodies between following their transforms and being simulated. Two parallel
 * lists hold the bones and, at the same index, each one's last pose and speeds. LateUpdate
 * measures the speeds from frame to frame, GoLimp hands them to the bodies and Revive clears them.
 * Awake fills the lists first.
 */
#include "engine/physics/ragdoll.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Ragdoll::Reflect(TypeBuilder<Ragdoll>& t) {
  t.message("GoLimp", &Ragdoll::Collapse).message("Revive", &Ragdoll::Revive);
}

// With no impulse, the point only decides which bone the trace names.
void Ragdoll::Collapse() { GoLimp(Vector3(0), transform().position()); }

void Ragdoll::Awake() {
  Collect();
  for (auto& r : bones_) r->isKinematic = true;
}

void Ragdoll::Collect() {
  std::vector<Rigidbody*> found;
  gameObject().GetComponentsInChildren(found, true);
  bones_.assign(found.begin(), found.end());
  tracks_.assign(bones_.size(), Track{});
  for (size_t i = 0; i < bones_.size(); ++i) {
    // Starting from the current pose keeps the first LateUpdate from measuring a jump from the
    // origin.
    tracks_[i].position = found[i]->transform().position();
    tracks_[i].rotation = found[i]->transform().rotation();
  }
}

void Ragdoll::LateUpdate() {
  // While alive the bones move with their transforms; their speed is what
  // they keep when the ragdoll goes limp.
  const float dt = world().time().deltaTime;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Rigidbody* b = bones_[i].get();
    // A missing body is skipped rather than erased, so both lists keep matching indexes.
    if (!b) continue;
    Track& t = tracks_[i];
    const Vector3 p = b->transform().position();
    const Quaternion q = b->transform().rotation();
    // A frame of zero length keeps the last speeds; once limp, only the pose is followed.
    if (!limp_ && dt > 0) {
      t.velocity = (p - t.position) / dt;
      Quaternion d = q * glm::inverse(t.rotation);
      // d and -d are the same rotation; a positive w gives the shorter turn.
      if (d.w < 0) d = -d;
      const float s = std::sqrt(std::max(0.0f, 1 - d.w * d.w));
      // A turn of 0.1 rad has w = cos 0.05 and s = sin 0.05, so the angle is 0.1; over 0.02 s that
      // is 5 rad/s.
      const float angle = 2 * std::atan2(s, d.w);
      t.angularVelocity = s > 1e-6f ? Vector3(d.x, d.y, d.z) / s * (angle / dt) : Vector3(0);
    }
    t.position = p;
    t.rotation = q;
  }
}

Vector3 Ragdoll::TrackedVelocity(const Rigidbody& bone) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].get() == &bone) return tracks_[i].velocity;
  return Vector3(0);
}

Rigidbody* Ragdoll::NearestBone(const Vector3& point) const {
  Rigidbody* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& r : bones_) {
    Rigidbody* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    const float d = glm::length(b->worldCenterOfMass() - point);
    if (d < bestDistance) {
      bestDistance = d;
      best = b;
    }
  }
  return best;
}

void Ragdoll::GoLimp(const Vector3& impulse, const Vector3& point, Rigidbody* hitBone) {
  if (limp_) return;
  limp_ = true;
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  for (size_t i = 0; i < bones_.size(); ++i) {
    Rigidbody* b = bones_[i].get();
    if (!b) continue;
    // Cleared first, because the velocity setters ignore a kinematic body.
    b->isKinematic = false;
    physics.ApplyBodyFields(*b);  // now, so the velocities below are not reset
    b->SetVelocity(tracks_[i].velocity);
    b->SetAngularVelocity(tracks_[i].angularVelocity);
    b->WakeUp();
  }
  if (!hitBone) hitBone = NearestBone(point);
  // Comes after the loop, so the push adds to the kept velocity instead of being overwritten.
  if (hitBone && impulse != Vector3(0)) hitBone->AddForceAtPosition(impulse, point, ForceMode::Impulse);
  if (trace::On())
    trace::Emit(kinds::Ragdoll, {{"object", gameObject().name},
                                 {"bone", hitBone ? std::string_view(hitBone->gameObject().name) : std::string_view()},
                                 {"impulse", glm::length(impulse)}});
}

void Ragdoll::Revive() {
  if (!limp_) return;
  limp_ = false;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Rigidbody* b = bones_[i].get();
    if (!b) continue;
    b->isKinematic = true;
    // Speeds start at zero, so a collapse before the next LateUpdate does not reuse old ones.
    tracks_[i] = Track{b->transform().position(), b->transform().rotation(), Vector3(0), Vector3(0)};
  }
}

}  // namespace engine
