#pragma once
// A route for NPCs and spawners: the group's child transforms in child
// order. The list is refilled from the children in the group's first frame;
// before that it is whatever the scene set (the children too, when it set
// nothing).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Transform;
}

namespace game {

class WaypointGroup : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WaypointGroup";
  static void Reflect(engine::TypeBuilder<WaypointGroup>& t);

  void Awake() override;
  void Start() override;

  bool drawWaypoints = true;
  std::vector<engine::Ref<engine::Transform>> wayPoints;
  engine::Ref<engine::Transform> myTransform;

 private:
  void FillFromChildren();
};

}  // namespace game
