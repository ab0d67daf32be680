#include "ai/npc_spawner.h"

#include <algorithm>
#include <string>

#include "ai/ai.h"
#include "ai/trace_kinds.h"
#include "ai/wave_manager.h"
#include "ai/waypoint_group.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/clone.h"

namespace game {

void NPCSpawner::Reflect(engine::TypeBuilder<NPCSpawner>& t) {
  t.field("WaveManager", &NPCSpawner::waveManager);
  ZORN_FIELD(t, NPCTemplate);
  ZORN_FIELD(t, spawnDelay);
  ZORN_FIELD(t, waypointGroup);
  ZORN_FIELD(t, firstWaypoint);
  ZORN_FIELD(t, unlimitedSpawning);
  ZORN_FIELD(t, huntPlayer);
  ZORN_FIELD(t, maxActiveNpcs);
  ZORN_FIELD(t, NpcsToSpawn);
  ZORN_FIELD(t, pauseSpawning);
}

// Far enough in the past that the first spawn does not wait for an ordinary spawnDelay.
void NPCSpawner::Start() { spawnTime = -1024; }

int NPCSpawner::AliveCount() {
  // An NPC destroyed without dying (removed with its level) no longer holds
  // a place; it is not a kill either.
  std::erase_if(Npcs, [](const engine::Ref<AI>& n) { return !n; });
  return static_cast<int>(Npcs.size());
}

void NPCSpawner::Update() {
  if (pauseSpawning || !NPCTemplate) return;
  // Compares all spawns so far, not those alive, so a death frees a place under maxActiveNpcs but
  // does not raise this total.
  if (!unlimitedSpawning && spawnedNpcAmt >= NpcsToSpawn) return;
  if (AliveCount() >= maxActiveNpcs) return;
  if (!(world().time().time > spawnTime + spawnDelay)) return;
  Spawn(*NPCTemplate);
}

void NPCSpawner::Spawn(engine::GameObject& npcTemplate) {
  engine::Transform& here = transform();
  // Made switched off: its behaviour must not start before it knows it was
  // spawned, and it is switched on once, set up.
  engine::GameObject* copy = engine::InstantiateInactive(npcTemplate, here.position(), here.rotation());
  if (!copy) return;
  // "Soldier (North Gate 3)": which spawner made it, and which of its NPCs.
  copy->name = npcTemplate.name + " (" + gameObject().name + " " + std::to_string(spawnedNpcAmt + 1) + ")";
  NPCInstance = copy;
  AI* npc = copy->GetComponent<AI>();
  if (!npc) {
    // Not an NPC: it stays, but there is nothing to send off or count.
    copy->SetActive(true);
    spawnTime = static_cast<float>(world().time().time);
    ++spawnedNpcAmt;
    return;
  }
  Npcs.emplace_back(npc);
  npc->NPCSpawnerComponent = this;
  if (huntPlayer) npc->huntPlayer = true;
  npc->spawned = true;
  npc->waypointGroup = waypointGroup.get();
  npc->walkOnPatrol = false;
  npc->standWatch = false;
  npc->firstWaypoint = firstWaypoint;
  copy->SetActive(true);
  npc->SpawnNPC();
  spawnTime = static_cast<float>(world().time().time);

  if (npc->huntPlayer) {
    if (const engine::Transform* p = npc->playerTransform.get()) npc->GoToPosition(p->position(), true);
  } else if (const WaypointGroup* route = waypointGroup.get()) {
    const int i = firstWaypoint - 1;
    if (i >= 0 && i < static_cast<int>(route->wayPoints.size()))
      if (const engine::Transform* w = route->wayPoints[i].get()) npc->GoToPosition(w->position(), true);
  }
  ++spawnedNpcAmt;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcSpawned, {{"object", copy->Path()},
                                            {"spawner", gameObject().Path()},
                                            {"count", spawnedNpcAmt},
                                            {"alive", static_cast<int>(Npcs.size())}});
}

// The kill is counted even if the NPC is no longer in the list. With the manager's NpcsToSpawn at
// 5, the fifth kill starts the StartWave routine, which runs on this spawner.
void NPCSpawner::UnregisterSpawnedNPC(AI* NpcAI) {
  const auto it = std::find_if(Npcs.begin(), Npcs.end(), [&](const engine::Ref<AI>& n) { return n.get() == NpcAI; });
  if (it != Npcs.end()) Npcs.erase(it);
  WaveManager* manager = waveManager.get();
  if (!manager || !manager->enabled()) return;
  manager->killedNpcs += 1;
  if (manager->killedNpcs >= manager->NpcsToSpawn) StartRoutine("StartWave", WaveManager::StartWave(manager));
}

}  // namespace game
