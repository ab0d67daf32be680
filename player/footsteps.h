#pragma once
// One footstep sound per step, chosen by the surface under the player: on
// the active terrain by the texture layer that covers the spot most, else by
// the ground's tag, as the walker last saw it. Called by the walk animation's
// events (FootstepSfx), not by other components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
struct AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class FPSPlayer;
class InputControl;
class FPSRigidBodyWalker;

class Footsteps : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Footsteps";
  static void Reflect(engine::TypeBuilder<Footsteps>& t);
  using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

  engine::Ref<engine::GameObject> playerObj;
  Clips defaultSteps, dirtSteps, woodSteps, metalSteps, stoneSteps, sandSteps, gravelSteps, grassSteps, waterSounds,
      proneSteps;
  float defaultStepVol = 1, dirtStepVol = 1, woodStepVol = 1, metalStepVol = 1, stoneStepVol = 1, sandStepVol = 1,
        gravelStepVol = 1, grassStepVol = 1, waterSoundVol = 1, proneStepVol = 1;
  // On a ladder: one of these a step, unless the ladder is a silent one.
  Clips climbSounds;
  float climbSoundVol = 1;
  // Bushes brushed past play one of these (FoliageRustle).
  Clips foliageRustles;
  float foliageRustleVol = 1;
  // Landing sounds by surface; each replaces the walker's landing sound when set.
  std::shared_ptr<const engine::AudioClip> dirtLand, woodLand, metalLand, stoneLand, waterLand;

  // The terrain layers that sound like each surface (-1: none).
  int dirtTerrainIndex1 = -1, dirtTerrainIndex2 = -1, dirtTerrainIndex3 = -1, stoneTerrainIndex = -1,
      grassTerrainIndex = -1, gravelTerrainIndex = -1, sandTerrainIndex = -1;

  std::string materialType;  // the ground's tag, written by the walker
  bool onTerrain = false;    // the ground is the active terrain, written by the walker

  void Start() override;
  void FootstepSfx();
  // The surface the next step sounds on: "Water", "Prone", a ground tag the
  // list knows, or "Default". On the terrain, `layer` gets the dominant
  // texture layer under the player (-1 off the terrain).
  const char* Surface(int* layer = nullptr) const;

 private:
  // A step on a ladder; false when the body is not climbing.
  bool ClimbStep();
  // Picks from `list` (an empty one keeps the last clip), traces the step and plays it.
  void PlayStep(const Clips& list, float vol, std::string_view surface, int layer);
  engine::AudioSource* source_ = nullptr;
  FPSPlayer* player_ = nullptr;
  InputControl* input_ = nullptr;
  FPSRigidBodyWalker* walker_ = nullptr;
  std::shared_ptr<const engine::AudioClip> last_;
  float lastVol_ = 1;
};

}  // namespace game
