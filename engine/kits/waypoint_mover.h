#pragma once
// Moves its object along a waypoint path at a speed, on game time (it stands
// still while the time scale is 0), turning to face where it goes (about the
// vertical only). A move starts from where the object stands, heads for the
// first waypoint, then each next one; arriving at a waypoint makes that
// waypoint's scene calls, once per arrival. After the last waypoint the
// move ends, or goes on to the first again on a looping path. A frame goes
// round a loop at most once (a speed that would cover it many times in one
// frame drops the rest of the distance), so no speed holds a frame for ever.
//
// Operations (also as messages by these names, for scene calls):
// StartMoving, Pause(seconds; 0 = until Resume), Resume, Stop, SetPath
// (an object carrying a WaypointPath), SetSpeed.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class WaypointPath;

class WaypointMover : public Component {
 public:
  static constexpr const char* kTypeName = "WaypointMover";
  static void Reflect(TypeBuilder<WaypointMover>& t);

  Ref<WaypointPath> path;
  float speed = 5;            // metres per second
  bool moveOnStart = false;   // starts moving when it first runs
  bool faceAlongPath = true;

  // From where it stands, toward the path's first waypoint (again from the
  // start when already moving).
  void StartMoving();
  void Pause(float seconds);
  void Resume();
  // Ends the move; the next StartMoving begins the path again.
  void Stop();
  // A move under way goes on along the new path from its first waypoint.
  void SetPath(WaypointPath* path);
  void SetPathOf(GameObject* carrier);
  void SetSpeed(float metresPerSecond);

  bool moving() const { return moving_; }
  bool paused() const { return moving_ && paused_; }
  // The waypoint being headed for, -1 when not moving.
  int nextWaypoint() const { return moving_ ? next_ : -1; }

  void Start() override;
  void Update() override;

 private:
  void Advance(float distance);
  bool moving_ = false;
  bool paused_ = false;
  float pauseLeft_ = 0;  // > 0: resumes by itself after this much game time
  int next_ = 0;
  uint32_t epoch_ = 0;  // changes whenever an operation redirects the move
};

}  // namespace engine
