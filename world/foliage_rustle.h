#pragma once
// A bush: the player or an NPC pushing into it plays one of the footsteps'
// foliage rustles from a source of its own, heard up to 10 m away.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
}

namespace game {

class Footsteps;

class FoliageRustle : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FoliageRustle";
  static void Reflect(engine::TypeBuilder<FoliageRustle>& t);

  engine::AudioSource* rustleFx = nullptr;  // added at start
  engine::Ref<Footsteps> FootstepsComponent;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
