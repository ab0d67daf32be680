#include "ai/waypoint_group.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

void WaypointGroup::Reflect(engine::TypeBuilder<WaypointGroup>& t) {
  t.field("drawWaypoints", &WaypointGroup::drawWaypoints).field("wayPoints", &WaypointGroup::wayPoints);
}

void WaypointGroup::Awake() {
  myTransform = &transform();
  // A group placed without a list still has its route for NPCs that ask
  // before the group's first frame.
  if (wayPoints.empty()) FillFromChildren();
}

void WaypointGroup::Start() { FillFromChildren(); }

void WaypointGroup::FillFromChildren() {
  engine::Transform& t = transform();
  wayPoints.clear();
  for (size_t i = 0; i < t.childCount(); ++i) wayPoints.emplace_back(t.GetChild(i));
}

}  // namespace game
