#pragma once
// A helicopter flying a waypoint path (a WaypointMover on its object) whose
// waypoints call, in the scene: "Door" (the door opens), "Rope" (it hovers:
// the rope on child 0 goes down, children 2, 3, 4 and, beyond level 6, 5
// appear 0, 2, 4 and 6 s later, and at 8 s the rope goes and the flight goes
// on) and "stop" (it flies on and is gone).
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class WaypointMover;
}  // namespace engine

namespace game {

class HeliWork : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HeliWork";
  static void Reflect(engine::TypeBuilder<HeliWork>& t);

  void Door();
  void Rope();
  void stop();

 private:
  engine::Routine ShowChildAfter(float seconds, int child);
  engine::Routine FlyOnAfter(float seconds);
  engine::GameObject* Child(int index) const;
  void ShowChild(int index);
  engine::WaypointMover* mover() const;
  void Report(const char* op, int child = -1);
};

}  // namespace game
