// The mode routines of AI (patrol and stand watch, with following and
// ordered moves inside them) and the routines that run for its whole life.
#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "ai/trace_kinds.h"
#include "ai/waypoint_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"

namespace game {

namespace {
constexpr float kPass = 0.3f;  // seconds between passes of a mode loop
}

// A hit widens the range sixfold for 6 s, so an attackRange of 30 becomes 180 and then drops back.
void AI::RangeAfterHurt() { attackRangeAmt = Now() < attackedTime + 6 ? attackRange * 6 : attackRange; }

// Called on each pass until it succeeds once. The early returns leave collisionState false, so a
// player who is inactive or has no capsule yet is tried again later.
void AI::IgnorePlayerCollisions() {
  engine::GameObject* p = playerObj.get();
  if (collisionState || !p || !p->activeInHierarchy()) return;
  auto* capsule = p->GetComponent<engine::CapsuleCollider>();
  if (!capsule) return;
  for (const engine::Ref<engine::Collider>& c : colliders)
    if (engine::Collider* mine = c.get()) engine::Physics::IgnoreCollision(*mine, *capsule);
  collisionState = true;
}

// Runs after the perception test in a pass, so a target the registry sets is looked at by
// CanSeeTarget on the next one.
void AI::AskRegistry() {
  if (NPCRegistry* r = NPCRegistryComponent.get())
    r->FindClosestTarget(&gameObject(), *this, transform().position(), attackRangeAmt, factionNum);
}

void AI::Follow() {
  engine::Transform* p = playerTransform.get();
  if (!p) return;
  SetMode("follow");
  const float d = glm::distance(p->position(), transform().position());
  // With the default 2.5 the NPC runs beyond 5 units and stands still within 2.5. In between it
  // keeps its speed until 2 s after the last running pass and then walks, which stops it
  // flickering between gaits near the 5 unit mark.
  if (d > pickNextDestDist) {
    if (d > 2 * pickNextDestDist) {
      speedAmt = runSpeed;
      lastRunTime = Now();
    } else if (Now() > lastRunTime + 2) {
      speedAmt = walkSpeed;
    }
    TravelToPoint(p->position());
  } else {
    Stopping();
  }
}

// Ends only by handing over: it starts StandWatch or calls SpawnNPC and returns at once, so two
// mode loops never steer the agent together. Fighting is awaited inside the loop, and the patrol
// resumes afterwards.
engine::Routine AI::Patrol() {
  SetMode("patrol");
  while (true) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    engine::Transform* way = curWayPoint.get();
    const WaypointGroup* group = waypointGroup.get();
    if (!way || !group) {
      StartRoutine("StandWatch", StandWatch());
      co_return;
    }
    const engine::Vector3 wayPos = way->position();
    const float wayDist = glm::distance(wayPos, transform().position());
    const int wayNum = WaypointIndex(way);
    const int count = static_cast<int>(group->wayPoints.size());
    const bool arrived = wayDist < pickNextDestDist;
    if (arrived && engine::trace::On())
      engine::trace::Emit(kinds::NpcWaypoint, {{"object", gameObject().Path()}, {"index", wayNum}});
    // On the last waypoint of a one-way route the NPC keeps walking until it arrives, then makes
    // that point its home so that StandWatch does not send it back.
    if (patrolOnce && wayNum == count - 1) {
      if (arrived) {
        speedAmt = 0;
        startPosition = wayPos;
        StartRoutine("StandWatch", StandWatch());
        co_return;
      }
    } else if (arrived) {
      // With a single waypoint PickNextWaypoint would ask for an index outside the route and
      // return null, so the NPC settles here instead.
      if (count == 1) {
        speedAmt = 0;
        startPosition = wayPos;
        StartRoutine("StandWatch", StandWatch());
        co_return;
      }
      // wayPos still holds the waypoint just reached, so travel to the new one begins on the next
      // pass.
      curWayPoint = PickNextWaypoint(way, wayNum);
      if (spawned) walkOnPatrol = true;
    }

    RangeAfterHurt();
    IgnorePlayerCollisions();
    CanSeeTarget();
    // Hearing is enough to start the fight, even with nothing in view.
    if ((target && targetVisible) || heardPlayer || heardTarget) {
      co_await AttackTarget();
      SetMode("patrol");
      co_await engine::Wait(kPass);
      // Starting over re-reads the waypoint and group, because the raw pointers taken above may be
      // stale after the fight and the wait.
      continue;
    }
    AskRegistry();

    // Holds movement back until 2 s after the last shot.
    if (attackTime < Now()) {
      // An order outranks the route and ends in a stand watch at the ordered point. If orderedMove
      // and followPlayer are both set, neither of the first two branches applies and the route
      // goes on.
      if (orderedMove && !followPlayer) {
        if (glm::distance(transform().position(), startPosition) <= pickNextDestDist) {
          Stopping();
          StartRoutine("StandWatch", StandWatch());
          co_return;
        }
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
      } else if (followPlayer && !orderedMove) {
        Follow();
      } else {
        SetMode("patrol");
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(wayPos);
      }
    }
    co_await engine::Wait(kPass);
  }
}

// Guards startPosition, which may be the spawn point, the end of a route, an ordered point or the
// place where the NPC was told to stay. It leaves the loop only to become a hunter.
engine::Routine AI::StandWatch() {
  SetMode("watch");
  while (true) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    RangeAfterHurt();
    IgnorePlayerCollisions();
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) {
      co_await AttackTarget();
      SetMode("watch");
    } else {
      AskRegistry();
    }
    if (attackTime < Now()) {
      const engine::Transform* p = playerTransform.get();
      const float home = glm::distance(transform().position(), startPosition);
      // Here an order wins over following, unlike in Patrol: the NPC runs to the ordered point,
      // while an unordered return home is walked.
      if ((!followPlayer || orderedMove) && home > pickNextDestDist) {
        SetMode("watch");
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        TravelToPoint(startPosition);
      } else if (followPlayer && !orderedMove && p &&
                 glm::distance(p->position(), transform().position()) > pickNextDestDist) {
        Follow();
      } else {
        // A follower waiting beside the player keeps its "follow" label.
        if (!followPlayer) SetMode("watch");
        Stopping();
      }
    }
    if (animInit)
      co_await engine::NextFrame();
    else
      co_await engine::Wait(kPass);
  }
}

// The interval is read again after each step, so a change between walk and run takes effect once
// the current wait is over.
engine::Routine AI::PlayFootSteps() {
  while (true) {
    engine::AudioSource* steps = footstepsFx.get();
    if (steps && !footSteps.empty() && stepInterval > 0) {
      steps->pitch = 1;
      steps->volume = footStepVol;
      steps->clip = footSteps[engine::Random::Range(0, static_cast<int>(footSteps.size()))];
      steps->Play();
    }
    co_await engine::Wait(stepInterval);
  }
}

// Turns the model at 180 degrees per second, so a change of 90 takes half a second. It is meant
// for a child model: on the NPC's own transform it would overwrite the facing set by
// RotateTowards.
engine::Routine AI::UpdateModelYaw() {
  while (true) {
    const float goal = stepInterval > 0 ? movingYaw : idleYaw;
    yawAmt = engine::MoveTowards(yawAmt, goal, 180 * world().time().deltaTime);
    if (engine::Transform* model = objectWithAnims.get()) model->SetLocalRotation(engine::AngleAxis(yawAmt, engine::kUp));
    co_await engine::NextFrame();
  }
}

void AI::StartRotateTowards(const engine::Vector3& position, float rotationSpeed, float turnTimer, bool attacking) {
  StopRoutine("RotateTowards");
  // A stopped routine never reaches its own closing reset, so the flag is cleared here.
  turning = false;
  StartRoutine("RotateTowards", RotateTowards(position, rotationSpeed, turnTimer, attacking));
}

engine::Routine AI::RotateTowards(engine::Vector3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const float start = Now();
  SetSpeed(0);
  if (engine::NavMeshAgent* a = agent.get()) a->Stop();
  while (Now() < start + turnTimer && !cancelRotate) {
    turning = true;
    engine::Transform* t = target.get();
    const AI* targetAI = TargetAIComponent.get();
    if (pursueTarget) {
      // A leaning player: toward where the attack last saw the lean point.
      if (const engine::Transform* lean = LeanPoint()) position = lean->position();
    } else if (attacking && t && (t == playerTransform.get() || (targetAI && targetAI->enabled()))) {
      lastVisibleTargetPosition = t->position() + t->up() * targetEyeHeight;
    } else {
      lastVisibleTargetPosition = position;
    }
    engine::Vector3 dir = lastVisibleTargetPosition - transform().position();
    dir.y = 0;
    if (dir.x == 0 && dir.z == 0) break;  // standing on the point: no way to face
    const engine::Quaternion to = engine::LookRotation(dir);
    const engine::Quaternion step = engine::Slerp(transform().rotation(), to, rotationSpeed * world().time().deltaTime);
    transform().SetRotation(engine::Euler(0, engine::EulerAngles(step).y, 0));
    co_await engine::NextFrame();
  }
  cancelRotate = false;
  turning = false;
}

}  // namespace game
