/*
 * Runs one leg of a guided walk in two steps: OnTriggerStay sends the NPC off and sets moved, then
 * Update watches the distance to the goal and sets rotated on arrival. The NPC's followed flag is
 * held for the length of the leg and keeps other triggers from sending the same NPC off meanwhile.
 * The next trigger is switched on at departure, not at arrival.
 */
#include "ai/move_trigger.h"

#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/trace_kinds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace game {

void MoveTrigger::Reflect(engine::TypeBuilder<MoveTrigger>& t) {
  ZORN_FIELD(t, npcToMove);
  ZORN_FIELD(t, movePosition);
  ZORN_FIELD(t, runToGoal);
  ZORN_FIELD(t, nextMoveTrigger);
  ZORN_FIELD(t, isStartingTrigger);
  ZORN_FIELD(t, followSnds);
  ZORN_FIELD(t, followVol);
}

void MoveTrigger::Start() {
  // A trigger first switched on by its chain has already waited its turn.
  if (!isStartingTrigger && !switchedOnByChain_) gameObject().SetActive(false);
  if (AI* npc = npcToMove.get()) {
    npc->leadPlayer = true;
    npc->followOnUse = false;
  }
}

void MoveTrigger::OnTriggerStay(engine::Collider& other) {
  if (moved || !other.gameObject().CompareTag("Player")) return;
  AI* npc = npcToMove.get();
  const engine::Transform* goal = movePosition.get();
  // Nothing is marked on refusal, so the test is made again while the player stays inside, and the
  // leg starts once the NPC is free.
  if (!npc || !npc->enabled() || npc->followed || !goal) return;
  npc->GoToPosition(goal->position(), runToGoal);
  SayFollow(*npc);
  if (MoveTrigger* next = nextMoveTrigger.get()) {
    // Clearing both flags lets a chain that loops back use a finished trigger again. The chain
    // mark is set before the switch-on so that a Start still to run finds it.
    next->moved = next->rotated = false;
    next->switchedOnByChain_ = true;
    next->gameObject().SetActive(true);
  }
  npc->followed = true;
  moved = true;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcLeg,
                        {{"object", npc->gameObject().Path()}, {"trigger", gameObject().Path()}, {"leg", "start"}});
}

void MoveTrigger::Update() {
  if (!moved || rotated) return;
  AI* npc = npcToMove.get();
  const engine::Transform* goal = movePosition.get();
  if (!npc || !goal) return;
  if (glm::distance(npc->transform().position(), goal->position()) >= npc->pickNextDestDist) return;
  npc->cancelRotate = false;
  if (const engine::Transform* player = npc->playerTransform.get())
    npc->StartRotateTowards(player->position(), 10, 2, false);
  // Frees the NPC for the next leg, which OnTriggerStay refuses while this is set.
  npc->followed = false;
  rotated = true;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcLeg,
                        {{"object", npc->gameObject().Path()}, {"trigger", gameObject().Path()}, {"leg", "end"}});
  gameObject().SetActive(false);
}

void MoveTrigger::SayFollow(AI& npc) {
  engine::AudioSource* voice = npc.vocalFx.get();
  if (followSnds.empty() || !voice) return;
  const auto& clip = followSnds[engine::Random::Range(0, static_cast<int>(followSnds.size()))];
  if (!clip) return;
  voice->clip = clip;
  voice->volume = followVol;
  voice->pitch = engine::Random::Range(0.94f, 1.0f);
  voice->spatialBlend = 1;
  voice->Play();
}

}  // namespace game
