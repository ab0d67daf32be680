#include "ai/ai.h"

#include <glm/geometric.hpp>

#include "ai/character_damage.h"
#include "ai/npc_attack.h"
#include "ai/npc_registry.h"
#include "ai/trace_kinds.h"
#include "ai/waypoint_group.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "player/fps_rigid_body_walker.h"
#include "player/main_player.h"
#include "player/weapon_links.h"

namespace game {

// The agent, player and registry links are left out because OnEnable and Start look them up
// themselves.
void AI::Reflect(engine::TypeBuilder<AI>& t) {
  t.field("objectWithAnims", &AI::objectWithAnims)
      .field("randomSpawnChance", &AI::randomSpawnChance)
      .field("runSpeed", &AI::runSpeed)
      .field("walkSpeed", &AI::walkSpeed)
      .field("idleYaw", &AI::idleYaw)
      .field("movingYaw", &AI::movingYaw)
      .field("factionNum", &AI::factionNum)
      .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
      .field("huntPlayer", &AI::huntPlayer)
      .field("patrolOnce", &AI::patrolOnce)
      .field("walkOnPatrol", &AI::walkOnPatrol)
      .field("waypointGroup", &AI::waypointGroup)
      .field("firstWaypoint", &AI::firstWaypoint)
      .field("standWatch", &AI::standWatch)
      .field("followPlayer", &AI::followPlayer)
      .field("followOnUse", &AI::followOnUse)
      .field("leadPlayer", &AI::leadPlayer)
      .field("pickNextDestDist", &AI::pickNextDestDist)
      .field("vocalVol", &AI::vocalVol)
      .field("stayFx1", &AI::stayFx1)
      .field("stayFx2", &AI::stayFx2)
      .field("followFx1", &AI::followFx1)
      .field("followFx2", &AI::followFx2)
      .field("moveToFx1", &AI::moveToFx1)
      .field("moveToFx2", &AI::moveToFx2)
      .field("jokeFx", &AI::jokeFx)
      .field("jokeFx2", &AI::jokeFx2)
      .field("jokeActivate", &AI::jokeActivate)
      .field("footSteps", &AI::footSteps)
      .field("footStepVol", &AI::footStepVol)
      .field("walkStepTime", &AI::walkStepTime)
      .field("runStepTime", &AI::runStepTime)
      .field("shootRange", &AI::shootRange)
      .field("attackRange", &AI::attackRange)
      .field("listenRange", &AI::listenRange)
      .field("sneakRangeMod", &AI::sneakRangeMod)
      .field("eyeHeight", &AI::eyeHeight)
      .field("tauntSnds", &AI::tauntSnds)
      .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
      .field("tauntDelay", &AI::tauntDelay)
      .field("tauntChance", &AI::tauntChance)
      .field("tauntVol", &AI::tauntVol)
      .field("alertSnds", &AI::alertSnds)
      .field("alertVol", &AI::alertVol)
      .field("shotDuration", &AI::shotDuration)
      .field("shootAngle", &AI::shootAngle)
      .field("delayShootTime", &AI::delayShootTime);
  t.message("CommandNPC", &AI::CommandNPC).message("SpawnNPC", &AI::SpawnNPC);
}

// World time narrowed to float. Stamps such as attackTime, attackedTime and commandedTime are
// compared with this clock, so they must be set from it.
float AI::Now() const { return static_cast<float>(world().time().time); }

namespace {
// Builds a fully spatial source that fades linearly towards 10 units and stays silent until a
// caller gives it a clip and plays it.
engine::AudioSource* AddVoice(engine::GameObject& o, float volume) {
  auto* s = o.AddComponent<engine::AudioSource>();
  s->spatialBlend = 1;
  s->pitch = 1;
  s->dopplerLevel = 0;
  s->bypassEffects = s->bypassListenerEffects = s->bypassReverbZones = true;
  s->maxDistance = 10;
  s->rolloffMode = engine::AudioRolloff::Linear;
  s->playOnAwake = false;
  s->volume = volume;
  return s;
}
}  // namespace

void AI::OnEnable() {
  engine::Transform& self = transform();
  myTransform = &self;
  upVec = engine::kUp;
  startPosition = self.position();
  timeout = 0;
  attackedTime = -16;
  if (jokeFx) jokePlaying = -2 * jokeFx->length;
  collisionState = false;
  // The two sources are made once: a re-enabled NPC keeps its own.
  if (!footstepsFx) footstepsFx = AddVoice(gameObject(), footStepVol);
  if (!vocalFx) vocalFx = AddVoice(gameObject(), vocalVol);
  searchMask = kSightMask;
  if (!objectWithAnims) objectWithAnims = &self;
  AnimatorComponent = objectWithAnims->gameObject().GetComponent<engine::Animator>();
  FindPlayer();
  NPCAttackComponent = GetComponent<NPCAttack>();
  CharacterDamageComponent = GetComponent<CharacterDamage>();
  agent = GetComponent<engine::NavMeshAgent>();
  if (engine::NavMeshAgent* a = agent.get()) {
    a->speed = runSpeed;
    a->acceleration = 60;
  }
  std::vector<engine::Collider*> found;
  gameObject().GetComponentsInChildren(found, true);
  colliders.assign(found.begin(), found.end());
  attackRangeAmt = attackRange;
  hits.reserve(32);  // the sight ray's hits: no growth during play
  SetAnimState(kIdle);
  if (!spawned) SpawnNPC();
}

// OnEnable has already started the behaviour by now, so an NPC that loses the roll has its
// routines stopped before it is destroyed, and it never reaches the registry.
void AI::Start() {
  NPCMgrObj = world().Find(NPCRegistry::kObjectName);
  NPCRegistryComponent = NPCMgrObj ? NPCMgrObj->GetComponent<NPCRegistry>() : nullptr;
  FindPlayer();
  // A chance of 0.3 keeps rolls up to 0.3 and removes the rest; a roll of 0.7 removes the NPC.
  const bool removed = engine::Random::Value() > randomSpawnChance;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcSpawn, {{"object", gameObject().Path()}, {"outcome", removed ? "removed" : "kept"},
                                          {"chance", randomSpawnChance}});
  if (removed) {
    StopAllRoutines();
    world().Destroy(&gameObject());
    return;
  }
  if (NPCRegistry* r = NPCRegistryComponent.get()) r->RegisterNPC(this);
}

// May be called repeatedly: playerObj and weaponObj are searched for only while unset, but the
// transform and walker links are refreshed each time and become null when there is no player.
void AI::FindPlayer() {
  if (!playerObj) playerObj = FindMainPlayer(world());
  engine::GameObject* p = playerObj.get();
  playerTransform = p ? &p->transform() : nullptr;
  FPSWalker = p ? p->GetComponent<FPSRigidBodyWalker>() : nullptr;
  // The inventory sits on the weapon object somewhere in the player's rig.
  if (!weaponObj && p) {
    engine::Transform* rig = &p->transform();
    while (rig->parent()) rig = rig->parent();
    // The search yields an InventoryLink interface, so a dynamic_cast crosses over to the
    // Component side to reach the object that carries it.
    if (auto* inventory = rig->gameObject().GetComponentInChildren<InventoryLink>(true))
      weaponObj = &dynamic_cast<engine::Component*>(inventory)->gameObject();
  }
}

// Falls back to 2 without a player or capsule, which gives a hunter a target eye height of 0.25 *
// 2 = 0.5.
float AI::PlayerCapsuleHeight() const {
  engine::GameObject* p = playerObj.get();
  auto* capsule = p ? p->GetComponent<engine::CapsuleCollider>() : nullptr;
  return capsule ? capsule->height : 2.0f;
}

// mode_ is a view and copies no text, so pass only strings that outlive the NPC, such as literals.
// Repeating the current mode returns early, so the trace records changes only.
void AI::SetMode(std::string_view mode) {
  if (mode == mode_) return;
  const std::string_view from = mode_;
  mode_ = mode;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcState, {{"object", gameObject().Path()}, {"state", mode}, {"from", from}});
}

// Stopping every routine first keeps a restart from leaving two mode loops or two footstep loops
// running. Off the navigation mesh nothing is started again.
void AI::SpawnNPC() {
  StopAllRoutines();
  engine::NavMeshAgent* a = agent.get();
  if (!a || !a->isOnNavMesh()) {
    engine::Log::Error(
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
        "navmesh.");
    SetMode("inert");
    return;
  }
  spawnTime = Now();
  StartRoutine("PlayFootSteps", PlayFootSteps());
  if (objectWithAnims.get() != &transform()) StartRoutine("UpdateModelYaw", UpdateModelYaw());

  // Hunting overrides watch and patrol. The range of 2048 replaces attackRange itself, and without
  // a player no mode routine is started.
  if (huntPlayer) {
    factionNum = 2;
    FindPlayer();
    if (engine::Transform* p = playerTransform.get()) {
      target = p;
      targetEyeHeight = 0.25f * PlayerCapsuleHeight();
      lastVisibleTargetPosition = p->position() + p->up() * targetEyeHeight;
      attackRange = 2048;
      SetMode("hunt");
      StartRoutine("AttackTarget", AttackTarget());
      speedAmt = runSpeed;
      TravelToPoint(p->position());
    }
    return;
  }
  if (!standWatch && waypointGroup) {
    // firstWaypoint counts from 1, so 1 means index 0. A value of 0 or one past the end yields
    // null and falls through to standing watch.
    if (engine::Transform* first = Waypoint(firstWaypoint - 1)) {
      curWayPoint = first;
      speedAmt = runSpeed;
      startPosition = first->position();
      TravelToPoint(first->position());
      StartRoutine("Patrol", Patrol());
      return;
    }
  }
  TravelToPoint(startPosition);
  StartRoutine("StandWatch", StandWatch());
}

// Only records the order; the running mode loop reads startPosition and orderedMove on a later
// pass and does the moving.
void AI::GoToPosition(const engine::Vector3& position, bool runToPos) {
  startPosition = position;
  orderedMove = runToPos;
  cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
  target = nullptr;
  factionNum = factionChange;
}

// Callers set speedAmt beforehand, since it is read here. The call is dropped while a shot is in
// progress, so callers must repeat it, as the mode loops do on their passes.
void AI::TravelToPoint(const engine::Vector3& position) {
  if (!attackFinished) return;
  engine::NavMeshAgent* a = agent.get();
  if (!a) return;
  a->SetDestination(position);
  a->Resume();
  a->speed = speedAmt;
  SetSpeed(speedAmt);
}

// With the default speeds, 6 gives a run and 1 gives a walk, because the first test is strictly
// greater than walkSpeed. Without a path even 6 counts as standing. The interval of -1 silences
// PlayFootSteps and sends UpdateModelYaw to the idle yaw.
void AI::SetSpeed(float speed) {
  engine::NavMeshAgent* a = agent.get();
  const bool hasPath = a && a->hasPath();
  if (speed > walkSpeed && hasPath) {
    SetAnimState(kRun);
    stepInterval = runStepTime;
  } else if (speed > 0 && hasPath) {
    SetAnimState(kWalk);
    stepInterval = walkStepTime;
  } else {
    // FireShot puts attackTime 2 s ahead, so the attack pose is not replaced by idle during a shot
    // or just after it.
    if (attackFinished && attackTime < Now()) SetAnimState(kIdle);
    stepInterval = -1;
  }
}

void AI::Stopping() {
  speedAmt = 0;
  if (engine::NavMeshAgent* a = agent.get()) a->Stop();
  SetSpeed(0);
  if (attackFinished && attackTime < Now()) SetAnimState(kIdle);
}

// animInit is true only between the first and second calls. The loops that test it then wait a
// single frame instead of 0.3 s; later calls leave it false because animInitialized stays set.
void AI::InitializeAnim() {
  if (animInit || animInitialized) {
    animInit = false;
  } else {
    animInit = true;
    animInitialized = true;
  }
}

void AI::SetAnimState(int state) {
  if (engine::Animator* anim = AnimatorComponent.get()) anim->SetInteger("AnimState", state);
}

// Takes an index from 0. Null covers a missing group, an index out of range and an empty entry, so
// callers must check.
engine::Transform* AI::Waypoint(int index) const {
  const WaypointGroup* g = waypointGroup.get();
  if (!g || index < 0 || index >= static_cast<int>(g->wayPoints.size())) return nullptr;
  return g->wayPoints[index].get();
}

// A transform listed twice in the route reports its first position; one that is not listed gives
// -1.
int AI::WaypointIndex(const engine::Transform* w) const {
  const WaypointGroup* g = waypointGroup.get();
  if (!g || !w) return -1;
  for (size_t i = 0; i < g->wayPoints.size(); ++i)
    if (g->wayPoints[i].get() == w) return static_cast<int>(i);
  return -1;
}

// Walks to and fro without repeating the ends: with three waypoints the indices go 0, 1, 2, 1, 0,
// 1. countBackwards holds the direction between calls, and the current number comes from the
// caller.
engine::Transform* AI::PickNextWaypoint(engine::Transform*, int n) {
  const WaypointGroup* g = waypointGroup.get();
  const int count = g ? static_cast<int>(g->wayPoints.size()) : 0;
  if (countBackwards) {
    if (n != 0) return Waypoint(n - 1);
    countBackwards = false;
    return Waypoint(1);
  }
  if (n < count - 1) return Waypoint(n + 1);
  countBackwards = true;
  return Waypoint(n - 1);
}


}  // namespace game
