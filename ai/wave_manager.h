#pragma once
// Drives a set of spawners through numbered waves, for ever: a warm-up
// countdown with the spawners held, the wave (its NPCs always hunt the
// player), and when the wave's last NPC dies "WAVE COMPLETE" for 3 s and the
// next countdown. After the last wave of the list the list starts again at
// wave 1. The HUD shows the wave and its remaining NPCs (`WaveText`) and the
// warm-up line (`WarmupText`), each with a shadow copy.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
struct AudioClip;
class AudioSource;
class GameObject;
class Text;
template <class T>
class StructBuilder;
}  // namespace engine

namespace game {

class FPSPlayer;
class NPCSpawner;
class WaveText;
class WarmupText;

// One wave: entry i is for spawner i of the manager's list.
struct MultiDimensionalInt {
  std::vector<int> NpcCounts;    // NPCs the spawner makes in this wave
  std::vector<int> NpcLoads;     // its maxActiveNpcs
  std::vector<float> NpcDelay;   // its spawnDelay
  std::vector<engine::Ref<engine::GameObject>> NpcTypes;  // its NPC template
  static void Reflect(engine::StructBuilder<MultiDimensionalInt>& s);
};

class WaveManager : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WaveManager";
  static void Reflect(engine::TypeBuilder<WaveManager>& t);

  void Start() override;
  void FixedUpdate() override;
  std::string CheckFields() const override;

  // The wave sequence: the next wave's set-up, its countdown and release.
  // Run by the manager in its first frame and by the spawner whose NPC was
  // the wave's last to die; a newer run ends an older one.
  static engine::Routine StartWave(engine::Ref<WaveManager> manager);

  engine::Ref<FPSPlayer> FPSPlayerComponent;
  std::vector<engine::Ref<NPCSpawner>> NpcSpawners;
  std::vector<MultiDimensionalInt> waves;
  float warmupTime = 30;
  float startTime = -512;
  float countDown = 0;
  int NpcsToSpawn = 0;
  int killedNpcs = 0;
  int waveNumber = 0;  // from 1
  std::shared_ptr<const engine::AudioClip> waveStartFx, waveEndFx;
  engine::Ref<engine::AudioSource> asource;
  bool fxPlayed = false, fxPlayed2 = false;
  bool lastWave = false;
  // The HUD lines: the player's own (its waveText, ... objects) when it has
  // them, else these, set in the scene.
  engine::Ref<WaveText> waveText, waveTextShadow;        // "WaveText", "WaveTextShadow"
  engine::Ref<WarmupText> warmupText, warmupTextShadow;  // "WarmupText", "WarmupTextShadow"
  engine::Color tempColor{1, 1, 1, 1}, tempColor2{1, 1, 1, 1};
  engine::Ref<engine::Text> WarmupUIText1, WarmupUIText2;
  engine::Vector2 warmupTextPos1Orig{0, 0}, warmupTextPos2Orig{0, 0}, warmupTextPos1{0, 0}, warmupTextPos2{0, 0};

 private:
  void BeginWave();
  void WarmupFrame();
  engine::Routine FadeWarmup();
  void ShowWave();
  void ShowRemaining();
  void ShowCountDown();
  void SetWarmupFlags(bool* waveBegins, bool* waveComplete);
  void PlaceLabels();
  float Now() const;

  int sequence_ = 0;       // the newest StartWave run
  int shownRemaining_ = 0;  // what the wave lines show
  bool warmupShown_ = false;
  bool restarted_ = false;  // this wave began the list again
};

}  // namespace game
