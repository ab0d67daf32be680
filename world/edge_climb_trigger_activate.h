#pragma once
// Re-arms a climbable ledge: whenever any collider enters this trigger
// volume, the ledge's edge-climb box is switched on again.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class BoxCollider;
}

namespace game {

class EdgeClimbTriggerActivate : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EdgeClimbTriggerActivate";
  static void Reflect(engine::TypeBuilder<EdgeClimbTriggerActivate>& t);

  engine::Ref<engine::BoxCollider> triggerToActivate;  // the edge-climb volume

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
