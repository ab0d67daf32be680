#pragma once
// One-off positional sounds through the pool's sound objects (entry 0): the
// object is placed, its source set up and played, and it switches itself
// off once the clip's length has passed.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace game {

// On the pool's sound template.
class TempAudioTimer : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TempAudioTimer";
  static void Reflect(engine::TypeBuilder<TempAudioTimer>& t);

  engine::Ref<engine::AudioSource> aSource;
  engine::Ref<engine::GameObject> obj;

  // The object goes inactive `seconds` of game time from now.
  void StartTimer(float seconds);

  void Awake() override;
  void Update() override;

 private:
  double offAt_ = 0;
  bool running_ = false;
};

// Plays `clip` at `pos` (volume, spatial blend, pitch, roll-off distances)
// on the next pooled sound object; returns its source, or null when there
// is no clip, no pool or no sound entry.
engine::AudioSource* PlayClipAt(const std::shared_ptr<const engine::AudioClip>& clip, const engine::Vector3& pos,
                                float vol, float blend, float pitch, float minDist, float maxDist);

}  // namespace game
