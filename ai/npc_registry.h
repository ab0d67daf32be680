#pragma once
// The scene's NPC registry, on the object named "NPC Manager": the live
// NPCs in order of registration, the faction rules, the closest-target
// query and the player's move order to following allies.
//
// Factions: 1 allies of the player, 2 enemies of the player and the allies,
// 3 enemies of everybody; any other number is passive. The registry never
// hands the player to a faction-1 NPC.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/npc_links.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class AI;
class FPSRigidBodyWalker;

// How the player stands, as far as being noticed goes.
struct PlayerPosture {
  bool crouched = false;
  bool prone = false;
  float capsuleHeight = 2;  // the player's capsule collider
};

class NPCRegistry : public engine::Component, public SquadLink {
 public:
  static constexpr const char* kTypeName = "NPCRegistry";
  static constexpr const char* kObjectName = "NPC Manager";
  static void Reflect(engine::TypeBuilder<NPCRegistry>& t);

  // The registry of the world's "NPC Manager" object, or none.
  static NPCRegistry* Find(engine::World& world);
  // Whether an NPC of faction `mine` picks an NPC of faction `theirs`.
  static bool IsHostile(int mine, int theirs);
  // The range within which an NPC notices the player, for its query range.
  static float PlayerNoticeRange(float distance, float sneakRangeMod, bool heardPlayer, bool crouched, bool prone);

  void Start() override;

  // Adds an NPC once (a second call keeps the first place).
  void RegisterNPC(AI* npc);
  void UnregisterNPC(AI* NpcAI);
  // Proposes the closest target of `NpcAIcomponent` within `distance` of
  // `myPos`: the player or a hostile NPC, written into its target fields.
  // Without a candidate nothing is written. `NPC` is not used.
  void FindClosestTarget(engine::GameObject* NPC, AI& NpcAIcomponent, const engine::Vector3& myPos, float distance,
                         int myFaction);
  // Orders every following ally to `position`; the first with a move-to
  // clip answers by voice.
  void MoveFolowingNpcs(const engine::Vector3& position) override;

  // The player's posture right now, from its movement controller (standing
  // without one).
  PlayerPosture playerPosture() const;

  engine::Ref<FPSRigidBodyWalker> FPSWalker;
  std::vector<engine::Ref<AI>> Npcs;
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::Transform> playerTransform;
  float nearestNpcDist = 0;
  float NpcDist = 0;
  float playerDist = 0;
  float playerDistMod = 0;

 private:
  void FindPlayer();
};

}  // namespace game
