#pragma once
// A fence: the player or an NPC brushing it rattles it, at most once a
// second, through the pooled one-off sound player.
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
struct AudioClip;
}

namespace game {

// Scene fields.
struct FenceRustleTuning {
  std::vector<std::shared_ptr<const engine::AudioClip>> fenceRustles;
  float rustleVol = 1;
};

class FenceRustle : public engine::Component, public FenceRustleTuning {
 public:
  static constexpr const char* kTypeName = "FenceRustle";
  static void Reflect(engine::TypeBuilder<FenceRustle>& t);

  double lastRustleTime = 0;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
