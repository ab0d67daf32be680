#include "world/blast.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "world/trace_kinds.h"

namespace game {

namespace {
constexpr float kBlastLift = 3;  // upward lift of the explosion push
}  // namespace

BlastSweep::BlastSweep() {
  hits_.reserve(128);
  rayHits_.reserve(64);
  reached_.reserve(64);
}

bool NearestPastSelf(const engine::GameObject& self, const engine::Vector3& from, const engine::Vector3& dir,
                     float length, int mask, std::vector<engine::RaycastHit>& scratch, engine::RaycastHit& out) {
  engine::Physics::RaycastAll(from, dir, scratch, length, mask, engine::QueryTriggerInteraction::Ignore);
  const engine::Transform& own = self.transform();
  bool found = false;
  for (const engine::RaycastHit& h : scratch) {
    if (!h.collider || h.collider->transform().IsChildOf(own)) continue;
    if (!found || h.distance < out.distance) {
      out = h;
      found = true;
    }
  }
  return found;
}

int BlastSweep::Run(const engine::GameObject& self, const engine::Vector3& at, const BlastReach& reach) {
  engine::Physics::OverlapSphere(at, reach.reach, hits_, reach.collectMask, engine::QueryTriggerInteraction::Ignore);
  reached_.clear();
  const DeliveryRules rules{reach.layers};
  const engine::Transform& own = self.transform();
  int took = 0;
  for (engine::Collider* c : hits_) {
    if (c->transform().IsChildOf(own)) continue;
    engine::GameObject& target = c->gameObject();
    const engine::Vector3 to = target.transform().position();
    const engine::Vector3 dir = engine::SafeNormalize(to - at);
    const float length = reach.rayLength > 0 ? reach.rayLength : glm::length(to - at);
    engine::RaycastHit first;
    if (glm::length(dir) < 0.5f || !NearestPastSelf(self, at, dir, length, reach.rayMask, rayHits_, first) ||
        first.collider != c)
      continue;
    const float dist = glm::length(to - at);
    float amount = reach.damage;
    if (reach.falloffRadius > 0) {
      amount *= std::clamp(1 - dist / reach.falloffRadius, 0.0f, 1.0f);
      if (amount < 1) continue;
    }
    DamageHit hit;
    hit.damage = amount;
    hit.point = at;
    hit.attackDir = engine::SafeNormalize(to - at);
    hit.attackerPos = at;
    hit.how = HitKind::Blast;
    const Delivered d = DeliverHit(hit, target, rules, &reached_);
    if (d.taken > 0) {
      ++took;
      engine::trace::Emit(kinds::BlastHit, {{"object", self.name},
                                            {"target", target.name},
                                            {"layer", target.layer()},
                                            {"distance", dist},
                                            {"damage", amount}});
    }
    if (engine::Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic)
      rb->AddExplosionForce(reach.force * rb->mass, at, reach.forceRadius, kBlastLift, engine::ForceMode::Impulse);
  }
  return took;
}

}  // namespace game
