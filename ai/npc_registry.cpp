#include "ai/npc_registry.h"

#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/trace_kinds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "player/fps_rigid_body_walker.h"
#include "player/main_player.h"

namespace game {

void NPCRegistry::Reflect(engine::TypeBuilder<NPCRegistry>&) {}

NPCRegistry* NPCRegistry::Find(engine::World& world) {
  engine::GameObject* manager = world.Find(kObjectName);
  return manager ? manager->GetComponent<NPCRegistry>() : nullptr;
}

// The relation is not symmetric: faction 3 picks passive NPCs too, while a passive NPC picks
// nobody.
bool NPCRegistry::IsHostile(int mine, int theirs) {
  switch (mine) {
    case 1: return theirs == 2 || theirs == 3;
    case 2: return theirs == 1 || theirs == 3;
    case 3: return theirs != 3;
    default: return false;  // passive
  }
}

// With distance 40 and sneakRangeMod 0.4, a crouched player is noticed within 16 and a prone one
// within 12, but a player who was heard within the full 40. Crouching is tested before prone and
// wins if both are set.
float NPCRegistry::PlayerNoticeRange(float distance, float sneakRangeMod, bool heardPlayer, bool crouched,
                                     bool prone) {
  if (heardPlayer) return distance;
  if (crouched) return sneakRangeMod * distance;
  if (prone) return sneakRangeMod * 0.75f * distance;
  return distance;
}

void NPCRegistry::Start() { FindPlayer(); }

void NPCRegistry::FindPlayer() {
  // Cheap to call before every query: it searches only while no player is held, so one that
  // appears after Start is still found.
  if (playerObj) return;
  playerObj = FindMainPlayer(world());
  playerTransform = playerObj ? &playerObj->transform() : nullptr;
  FPSWalker = playerObj ? playerObj->GetComponent<FPSRigidBodyWalker>() : nullptr;
}

PlayerPosture NPCRegistry::playerPosture() const {
  PlayerPosture p;
  if (const FPSRigidBodyWalker* walker = FPSWalker.get()) {
    p.crouched = walker->crouched;
    p.prone = walker->prone;
  }
  if (engine::GameObject* player = playerObj.get())
    if (auto* capsule = player->GetComponent<engine::CapsuleCollider>()) p.capsuleHeight = capsule->height;
  return p;
}

void NPCRegistry::RegisterNPC(AI* npc) {
  if (!npc) return;
  for (const engine::Ref<AI>& n : Npcs)
    if (n.get() == npc) return;
  Npcs.emplace_back(npc);
  npc->NPCRegistryComponent = this;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcRegistered,
                        {{"object", npc->gameObject().Path()}, {"faction", npc->factionNum},
                         {"count", static_cast<int>(Npcs.size())}});
}

void NPCRegistry::UnregisterNPC(AI* NpcAI) {
  for (auto it = Npcs.begin(); it != Npcs.end(); ++it) {
    // The null test matters because a destroyed entry also reads as null and would otherwise match
    // a null argument.
    if (it->get() != NpcAI || !NpcAI) continue;
    Npcs.erase(it);
    if (engine::trace::On())
      engine::trace::Emit(kinds::NpcUnregistered,
                          {{"object", NpcAI->gameObject().Path()}, {"count", static_cast<int>(Npcs.size())}});
    // The erase has invalidated the iterator, so the loop must not go on; RegisterNPC allows only
    // one entry per NPC anyway.
    return;
  }
}

void NPCRegistry::FindClosestTarget(engine::GameObject*, AI& asking, const engine::Vector3& myPos, float distance,
                                    int myFaction) {
  FindPlayer();
  const PlayerPosture posture = playerPosture();
  engine::Transform* player = playerTransform.get();
  // A rig held off by a parachute drop or a cut-scene is nobody's target.
  if (player && !player->gameObject().activeInHierarchy()) player = nullptr;

  nearestNpcDist = distance;
  playerDist = player ? glm::distance(myPos, player->position()) : distance;
  playerDistMod = PlayerNoticeRange(distance, asking.sneakRangeMod, asking.heardPlayer, posture.crouched, posture.prone);

  AI* best = nullptr;
  for (const engine::Ref<AI>& ref : Npcs) {
    AI* npc = ref.get();
    if (!npc || npc == &asking) continue;  // a destroyed entry reads as absent
    NpcDist = glm::distance(myPos, npc->transform().position());
    if (NpcDist < distance && NpcDist < nearestNpcDist && IsHostile(myFaction, npc->factionNum)) {
      best = npc;
      nearestNpcDist = NpcDist;
    }
  }

  const bool playerWins =
      player && ((myFaction != 1 && playerDist < playerDistMod && playerDist < nearestNpcDist) || asking.huntPlayer);
  if (playerWins) {
    const bool changed = asking.target.get() != player;
    asking.target = player;
    asking.targetEyeHeight = 0.25f * posture.capsuleHeight;
    asking.TargetAIComponent = nullptr;
    if (changed && engine::trace::On())
      engine::trace::Emit(kinds::NpcTarget, {{"object", asking.gameObject().Path()}, {"target", "player"},
                                             {"distance", playerDist}});
    return;
  }
  if (!best) return;
  engine::Transform& t = best->transform();
  const bool changed = asking.TargetAIComponent.get() != best;
  asking.TargetAIComponent = best;
  asking.targetEyeHeight = best->eyeHeight;
  asking.target = &t;
  asking.lastVisibleTargetPosition = t.position() + t.up() * best->eyeHeight;
  if (changed && engine::trace::On())
    engine::trace::Emit(kinds::NpcTarget, {{"object", asking.gameObject().Path()},
                                           {"target", best->gameObject().Path()}, {"distance", nearestNpcDist}});
}

void NPCRegistry::MoveFolowingNpcs(const engine::Vector3& position) {
  bool answered = false;
  for (const engine::Ref<AI>& ref : Npcs) {
    AI* npc = ref.get();
    // Allies leading the player on a guided walk are left out, as an order would pull them off
    // their route. Those with orderedMove set can be sent on again although they no longer follow.
    if (!npc || npc->leadPlayer || npc->factionNum != 1 || !(npc->followPlayer || npc->orderedMove)) continue;
    npc->GoToPosition(position, true);
    npc->followPlayer = false;
    if (engine::trace::On())
      engine::trace::Emit(kinds::NpcOrder, {{"object", npc->gameObject().Path()}, {"order", "move"}});
    if (answered || (!npc->moveToFx1 && !npc->moveToFx2)) continue;
    engine::AudioSource* voice = npc->vocalFx.get();
    // The pick may fall on the missing clip of the pair: then nothing sounds.
    const auto& clip = engine::Random::Value() <= 0.5f ? npc->moveToFx2 : npc->moveToFx1;
    if (voice && clip) {
      voice->clip = clip;
      voice->pitch = engine::Random::Range(0.94f, 1.0f);
      voice->spatialBlend = 0;
      voice->Play();
    }
    // Set even if nothing sounded, so at most one ally speaks per order.
    answered = true;
  }
}

}  // namespace game
