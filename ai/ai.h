#pragma once
// The behaviour of a non-player character. One mode routine runs at a time,
// `Patrol` along a route or `StandWatch` at the home point, each making a
// pass every 0.3 s; `PlayFootSteps` (and `UpdateModelYaw` when the visible
// model is a child) run for the NPC's life. Allies of the player (faction 1)
// can follow it, stay, or run to a point it orders.
//
// The registry on the "NPC Manager" object reads and writes the faction,
// target and order fields below when it answers target queries and relays
// the player's move orders.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"
#include "framework/layers.h"
#include "player/npc_links.h"

namespace engine {
class Animator;
struct AudioClip;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class NPCRegistry;
class NPCAttack;
class CharacterDamage;
class NPCSpawner;
class FPSRigidBodyWalker;
class HeldWeapon;
class WaypointGroup;

class AI : public engine::Component, public NpcLink {
 public:
  static constexpr const char* kTypeName = "AI";
  static void Reflect(engine::TypeBuilder<AI>& t);

  // "AnimState" values.
  enum AnimState { kIdle = 0, kWalk = 1, kRun = 2, kAttack = 3 };

  // What blocks an NPC's sight of its target.
  static constexpr int kSightMask = layers::Mask(layers::kLevelObjects, layers::kSightBlockers, layers::kPlayer,
                                                 layers::kNpc, layers::kLeanCollider);
  static_assert(kSightMask == 1059841);

  // (Re)starts the behaviour; an NPC off the navigation mesh stays inert.
  void SpawnNPC();
  // Home point = `position`; an ordered ally runs there. A turn in progress
  // is cancelled.
  void GoToPosition(const engine::Vector3& position, bool runToPos);
  // A new faction; the current target is dropped.
  void ChangeFaction(int factionChange);
  // The player pressed use on this NPC: follow / stay, and the joke.
  void CommandNPC() override;
  // The player's use ray: an enabled ally that follows on use answers it.
  bool answersUse() const override { return factionNum == 1 && followOnUse && enabled(); }
  // Whether a melee weapon may stab it in the back; the attack side decides.
  bool backstabbable() const override;
  void TravelToPoint(const engine::Vector3& position);
  void SetSpeed(float speed);
  void InitializeAnim();
  // The waypoint after number `n` walking the route back and forth.
  engine::Transform* PickNextWaypoint(engine::Transform* current, int n);
  // The perception test (sight and hearing): sets `targetVisible` and may
  // change the target.
  void CanSeeTarget();
  // Runs to where the target really is (not where it was last seen).
  void SearchTarget(const engine::Vector3& position);
  // The target is the player's body or its lean point.
  bool TargetIsPlayer() const;
  // The lean point of the player (the movement controller's `leanObj`).
  engine::Transform* LeanPoint() const;
  // The weapon in the player's hands, or none.
  HeldWeapon* PlayerWeapon() const;
  // Starts `RotateTowards` (stopping a turn in progress first).
  void StartRotateTowards(const engine::Vector3& position, float rotationSpeed, float turnTimer, bool attacking);

  void OnEnable() override;
  void Start() override;

  // Links.
  bool spawned = false;
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::GameObject> NPCMgrObj;
  engine::Ref<FPSRigidBodyWalker> FPSWalker;
  engine::Ref<NPCRegistry> NPCRegistryComponent;
  engine::Ref<NPCSpawner> NPCSpawnerComponent;  // the spawner that made this NPC
  engine::Ref<AI> TargetAIComponent;
  engine::Ref<engine::NavMeshAgent> agent;
  std::vector<engine::Ref<engine::Collider>> colliders;
  bool collisionState = false;
  engine::Ref<engine::Animator> AnimatorComponent;
  engine::Ref<engine::Transform> objectWithAnims;

  // Tuning and state.
  float randomSpawnChance = 1.0f;
  float runSpeed = 6;
  float walkSpeed = 1;
  float speedAmt = 1;
  float lastRunTime = 0;
  float idleYaw = 0, movingYaw = 0;
  float yawAmt = 0;
  int factionNum = 1;
  bool ignoreFriendlyFire = false;
  bool playerAttacked = false;
  float attackedTime = -16;
  engine::Ref<engine::Transform> myTransform;
  engine::Vector3 upVec{0, 1, 0};
  bool huntPlayer = false;
  bool patrolOnce = false;
  bool walkOnPatrol = true;
  engine::Ref<engine::Transform> curWayPoint;
  engine::Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;
  bool standWatch = false;
  bool followPlayer = false;
  bool followOnUse = false;
  bool leadPlayer = false;
  bool orderedMove = false;
  bool followed = false;  // on a leg led by a move trigger
  bool animInit = false, animInitialized = false;
  float commandedTime = 0;
  float talkedTime = 0;
  bool countBackwards = false;
  float pickNextDestDist = 2.5f;
  engine::Vector3 startPosition{0, 0, 0};
  float spawnTime = 0;
  float vocalVol = 0.7f;
  std::shared_ptr<const engine::AudioClip> stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx,
      jokeFx2;
  int jokeActivate = 33;
  float jokePlaying = 0;
  int jokeCount = 0;
  engine::Ref<engine::AudioSource> vocalFx, footstepsFx;
  std::vector<std::shared_ptr<const engine::AudioClip>> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1, runStepTime = 1;
  float stepInterval = -1;
  float shootRange = 15;
  float attackRange = 30;
  float listenRange = 30;
  float attackRangeAmt = 30;
  float sneakRangeMod = 0.4f;
  float eyeHeight = 0.4f;
  engine::Ref<engine::Transform> target;
  bool targetVisible = false;
  float attackTime = -16;
  bool attackFinished = true;
  bool turning = false, cancelRotate = false;
  float targetEyeHeight = 0;
  engine::Vector3 lastVisibleTargetPosition{0, 0, 0};
  float timeout = 0;
  bool heardPlayer = false, heardTarget = false;
  // The fight: weapon, health, voice in combat, perception results.
  engine::Ref<NPCAttack> NPCAttackComponent;
  engine::Ref<CharacterDamage> CharacterDamageComponent;
  engine::Ref<engine::GameObject> weaponObj;  // the player's inventory object
  std::vector<std::shared_ptr<const engine::AudioClip>> tauntSnds, alertSnds;
  bool cancelAttackTaunt = false;
  float lastTauntTime = 0;
  float tauntDelay = 2, tauntChance = 0.5f, tauntVol = 0.7f, alertVol = 0.7f;
  bool alertTaunt = false;
  float shotDuration = 0;
  float shootAngle = 3;
  float delayShootTime = 0.35f;
  engine::Vector3 targetPos{0, 0, 0};
  float targetDistance = 0;
  engine::Vector3 targetDirection{0, 0, 1};
  std::vector<engine::RaycastHit> hits;
  engine::RaycastHit attackHit;
  bool sightBlocked = false, playerIsBehind = false;
  bool pursueTarget = false;
  bool damaged = false;
  int searchMask = kSightMask;

  // The behaviour mode now: "inert", "patrol", "watch", "follow", "attack"
  // or "hunt" (for the trace and the debug view).
  std::string_view mode() const { return mode_; }

 private:
  engine::Routine Patrol();
  engine::Routine StandWatch();
  engine::Routine PlayFootSteps();
  engine::Routine UpdateModelYaw();
  engine::Routine AttackTarget();
  engine::Routine RotateTowards(engine::Vector3 position, float rotationSpeed, float turnTimer, bool attacking);

  float Now() const;
  void FindPlayer();
  void Stopping();
  void Follow();
  void RangeAfterHurt();
  void IgnorePlayerCollisions();
  void AskRegistry();
  void SetAnimState(int state);
  void Say(const std::shared_ptr<const engine::AudioClip>& a, const std::shared_ptr<const engine::AudioClip>& b);
  void PlayVoice(const std::shared_ptr<const engine::AudioClip>& clip);
  float PlayerCapsuleHeight() const;
  engine::Transform* Waypoint(int index) const;
  int WaypointIndex(const engine::Transform* w) const;
  void SetMode(std::string_view mode);
  void AimAtPlayer();
  // The three steps of one shot of the attack sequence.
  void BeginShot();
  void FireShot();
  void EndShot();
  void Perceived(const char* sense);
  void LostTarget(const char* why);
  // The target (or its AI) was destroyed outright since it was chosen.
  bool TargetDestroyed() const;

  std::string_view mode_ = "inert";
};

}  // namespace game
