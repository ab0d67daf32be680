#pragma once
// Makes copies of an NPC template at its own place, under limits of count
// and pace: at most `maxActiveNpcs` of its NPCs alive at once, at least
// `spawnDelay` seconds between two copies, and `NpcsToSpawn` in all unless
// `unlimitedSpawning`. The first copy comes in its first frame. A wave
// manager drives spawners wave by wave and hears of their NPCs' deaths.
//
// Templates are scene objects, normally kept inactive: a copy is set up as
// spawned (it waits for the spawner) before it is switched on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace game {

class AI;
class WaveManager;
class WaypointGroup;

class NPCSpawner : public engine::Component {
 public:
  static constexpr const char* kTypeName = "NPCSpawner";
  static void Reflect(engine::TypeBuilder<NPCSpawner>& t);

  void Start() override;
  void Update() override;

  // Makes one NPC from `npcTemplate` here and sends it off.
  void Spawn(engine::GameObject& npcTemplate);
  // An NPC of this spawner died: it leaves `Npcs`, and the wave manager
  // counts the kill (starting the next wave after the wave's last one).
  void UnregisterSpawnedNPC(AI* NpcAI);

  engine::Ref<WaveManager> waveManager;  // "WaveManager" in scene files
  engine::Ref<engine::GameObject> NPCTemplate;
  float spawnDelay = 30;
  float spawnTime = -1024;
  engine::Ref<engine::GameObject> NPCInstance;
  std::vector<engine::Ref<AI>> Npcs;  // alive
  engine::Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;  // from 1
  bool unlimitedSpawning = true;
  bool huntPlayer = false;
  int maxActiveNpcs = 3;
  int NpcsToSpawn = 5;
  int spawnedNpcAmt = 0;
  bool pauseSpawning = false;

 private:
  int AliveCount();
};

}  // namespace game
