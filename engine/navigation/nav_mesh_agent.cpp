/*
 * Lets scripts steer one crowd agent and ask how its path stands. Calls work on link_, the state
 * shared with NavigationWorld, which owns the crowd and does the moving: SetDestination makes sure
 * the agent is placed, snaps the target and hands it to the crowd, and later queries read the
 * crowd's agent back. link_.crowd must be 0 or more before the crowd is asked for the agent.
 * Targets are kept in mesh coordinates and come back through ToWorld.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

namespace {
// How far from the mesh a destination may be and still be snapped onto it.
const Vector3 kDestinationReach(5, 5, 5);
constexpr int kMaxPathCorners = 256;

bool Pending(const dtCrowdAgent* ag) {
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  ZORN_FIELD(t, speed);
  ZORN_FIELD(t, angularSpeed);
  ZORN_FIELD(t, acceleration);
  ZORN_FIELD(t, stoppingDistance);
  ZORN_FIELD(t, radius);
  ZORN_FIELD(t, height);
  ZORN_FIELD(t, baseOffset);
  ZORN_FIELD(t, updatePosition);
  ZORN_FIELD(t, updateRotation);
  ZORN_FIELD(t, obstacleAvoidance);
}

NavMeshAgent::~NavMeshAgent() {
  // NavigationWorld keeps a raw pointer to this agent, so it must leave the list before it dies;
  // link_.world is null if that world went first.
  if (link_.world) link_.world->Remove(*this);
}

bool NavMeshAgent::Live() const {
  // Add ignores an agent that has already joined, so the OnEnable that follows does no harm.
  if (!link_.world && isActiveAndEnabled()) NavigationWorld::Of(world()).Add(const_cast<NavMeshAgent&>(*this));
  return link_.world != nullptr;
}

void NavMeshAgent::OnEnable() { NavigationWorld::Of(world()).Add(*this); }

void NavMeshAgent::OnDisable() {
  if (link_.world) link_.world->Remove(*this);
  // Forgetting the target here means an agent enabled again starts without a destination.
  link_.hasTarget = false;
  link_.arrived = false;
}

bool NavMeshAgent::isOnNavMesh() const {
  auto& L = link_;
  if (!Live()) return false;
  // One attempt is made here; after a miss, Update tries again once the agent has moved more than
  // 0.001.
  if (L.crowd < 0 && !L.triedPlace) L.world->Place(const_cast<NavMeshAgent&>(*this));
  if (L.crowd < 0 || !L.world->crowd()) return false;
  const dtCrowdAgent* ag = L.world->crowd()->getAgent(L.crowd);
  // An agent crossing an off-mesh link is active but not walking, so it counts as off the mesh.
  return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  auto& L = link_;
  if (!isOnNavMesh()) return false;
  Vector3 found;
  uint32_t ref = 0;
  if (!L.world->Snap(target, kDestinationReach, found, &ref)) return false;
  const Vector3 snapped = L.world->ToMesh(found);
  dtCrowd* crowd = L.world->crowd();
  const dtCrowdAgent* ag = crowd->getAgent(L.crowd);
  // The same destination again (scripts ask every few frames): keep the path.
  if (L.hasTarget && !L.resnapTarget && glm::length(snapped - L.target) < 1e-3f &&
      (ag->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(ag)))
    return true;
  L.hasTarget = true;
  L.target = snapped;
  L.targetRef = ref;
  L.resnapTarget = false;
  // Cleared before ApplyParams, which gives an arrived agent speed 0 and would leave it standing.
  L.arrived = false;
  L.world->ApplyParams(*this);
  return crowd->requestMoveTarget(L.crowd, ref, &snapped.x);
}

Vector3 NavMeshAgent::destination() const {
  if (!link_.hasTarget || !link_.world) return transform().position();
  return link_.resnapTarget ? link_.target : link_.world->ToWorld(link_.target);
}

void NavMeshAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  // An agent that cannot join yet just keeps stopped_; Place reads it when choosing the first
  // speed.
  if (Live()) link_.world->ApplyParams(*this);
}
void NavMeshAgent::Stop() { SetStopped(true); }
void NavMeshAgent::Resume() { SetStopped(false); }

void NavMeshAgent::ResetPath() {
  auto& L = link_;
  L.hasTarget = false;
  L.arrived = false;
  if (L.world && L.crowd >= 0 && L.world->crowd()) L.world->crowd()->resetMoveTarget(L.crowd);
}

bool NavMeshAgent::pathPending() const {
  const auto& L = link_;
  if (!L.world || L.crowd < 0 || !L.hasTarget || !L.world->crowd()) return false;
  return Pending(L.world->crowd()->getAgent(L.crowd));
}

bool NavMeshAgent::hasPath() const {
  const auto& L = link_;
  if (!L.world || L.crowd < 0 || !L.hasTarget || !L.world->crowd()) return false;
  return L.world->crowd()->getAgent(L.crowd)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
  const auto& L = link_;
  if (!L.world || L.crowd < 0 || !L.hasTarget || !L.world->crowd()) return 0;
  const dtCrowdAgent* ag = L.world->crowd()->getAgent(L.crowd);
  if (Pending(ag)) return std::numeric_limits<float>::infinity();
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  // Along the straight path through the corridor's corners.
  float corners[kMaxPathCorners * 3];
  int count = 0;
  const dtPathCorridor& path = ag->corridor;
  if (dtStatusFailed(L.world->query()->findStraightPath(ag->npos, path.getTarget(), path.getPath(), path.getPathCount(),
                                                        corners, nullptr, nullptr, &count, kMaxPathCorners)))
    return glm::length(L.target - Vector3(ag->npos[0], ag->npos[1], ag->npos[2]));
  // Seen from the origin, corners at (3,0,0) and (3,0,4) add 3 + 4 = 7; the path's first corner is
  // its start and adds about 0.
  float d = 0;
  Vector3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
  for (int i = 0; i < count; ++i) {
    const Vector3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    d += glm::length(c - from);
    from = c;
  }
  return d;
}

Vector3 NavMeshAgent::velocity() const {
  const auto& L = link_;
  if (!L.world || L.crowd < 0 || !L.world->crowd()) return Vector3(0);
  const float* v = L.world->crowd()->getAgent(L.crowd)->vel;
  return Vector3(v[0], v[1], v[2]);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!Live()) return false;
  // Must come before Place, which would otherwise request the old target again from the new spot.
  ResetPath();
  return link_.world->Place(*this, &position);
}

}  // namespace engine
