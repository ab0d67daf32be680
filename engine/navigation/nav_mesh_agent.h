#pragma once
// An agent walking on the navigation mesh (DetourCrowd): it steers round
// walls and other agents toward its destination, moving its object (the
// transform sits `baseOffset` above the mesh) and turning it toward where it
// goes at `angularSpeed`. A stopped agent keeps its path but neither moves
// on nor turns its object, so turns made by scripts stay.
//
// The mesh is the scene's (see nav_settings.h); agents join it when
// enabled, near enough to it (within 2 x radius across and the agent's
// height up or down). Moving the object by hand places the agent there.
// Agents move after the frame's late updates, on scaled time: nothing
// moves while the game is paused. An agent on an active object answers at
// once, even before its own OnEnable has run (a sibling's Awake).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  static constexpr const char* kTypeName = "NavMeshAgent";
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

  float speed = 3.5f;         // m/s
  float angularSpeed = 120;   // degrees per second
  float acceleration = 8;     // m/s^2
  float stoppingDistance = 0; // stops this far (along the path) from the destination
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;
  bool updatePosition = true;
  bool updateRotation = true;
  bool obstacleAvoidance = true;

  // Snaps `target` to the nearest point of the mesh (within 5 m) and plans a
  // path there. False when the agent is not on the mesh or nothing is near
  // the target. Asking again for the same destination keeps the path.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const;
  void Stop();
  void Resume();
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  void ResetPath();

  // A path is being planned: not yet a path.
  bool pathPending() const;
  bool hasPath() const;
  // Along the path to the destination (infinity while pending, 0 without a
  // path).
  float remainingDistance() const;
  Vector3 velocity() const;
  bool isOnNavMesh() const;
  // Puts the agent at the nearest mesh point to `position` (dropping its
  // path). False when nothing is near.
  bool Warp(const Vector3& position);

  void OnEnable() override;
  void OnDisable() override;
  ~NavMeshAgent() override;

 private:
  friend class NavigationWorld;
  // Joins the world's navigation when asked before its own OnEnable ran (a
  // sibling's Awake asking isOnNavMesh). False while it cannot take part.
  bool Live() const;
  struct Link {
    NavigationWorld* world = nullptr;
    size_t index = 0;       // in the world's agent list
    int crowd = -1;         // DetourCrowd agent index, -1: not on the mesh
    bool triedPlace = false;
    // Positions in mesh coordinates (NavigationWorld::ToMesh).
    Vector3 placed{0, 0, 0};  // last written to (or read from) the transform
    bool hasTarget = false;
    Vector3 target{0, 0, 0};
    uint32_t targetRef = 0;
    bool resnapTarget = false;  // target is in world coordinates, from an older mesh
    bool arrived = false;
    float appliedSpeed = -1, appliedAccel = -1, appliedRadius = -1, appliedHeight = -1;
    bool appliedAvoidance = true;
  };
  mutable Link link_;
  bool stopped_ = false;
};

}  // namespace engine
