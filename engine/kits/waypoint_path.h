#pragma once
// A route for waypoint movers: waypoint transforms in order, each with the
// scene calls made whenever a mover arrives at it (as a button's calls: an
// operation sent by name to a target object, with an optional argument).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

template <class S>
class StructBuilder;

struct Waypoint {
  Ref<Transform> point;
  Event onArrive;
  static void Reflect(StructBuilder<Waypoint>& s);
};

class WaypointPath : public Component {
 public:
  static constexpr const char* kTypeName = "WaypointPath";
  static void Reflect(TypeBuilder<WaypointPath>& t);

  std::vector<Waypoint> waypoints;
  bool loop = false;  // after the last waypoint, on to the first again
};

}  // namespace engine
