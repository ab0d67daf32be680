/*
 * Registers waypoint and path fields by name. The route is plain data here; WaypointMover walks it
 * and invokes the calls.
 */
#include "engine/kits/waypoint_path.h"

#include "engine/core/reflect.h"

namespace engine {

void Waypoint::Reflect(StructBuilder<Waypoint>& s) { s.field("point", &Waypoint::point).field("onArrive", &Waypoint::onArrive); }

void WaypointPath::Reflect(TypeBuilder<WaypointPath>& t) {
  t.field("waypoints", &WaypointPath::waypoints).field("loop", &WaypointPath::loop);
}

}  // namespace engine
