#pragma once
// The behaviour of a non-player character: its faction, its target and the
// orders an ally takes. The registry on the "NPC Manager" object reads and
// writes these fields when it answers target queries and relays orders.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class NPCRegistry;

class AI : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AI";
  static void Reflect(engine::TypeBuilder<AI>& t);

  // Home point = `position`; an ordered ally runs there. A turn in progress
  // is cancelled.
  void GoToPosition(const engine::Vector3& position, bool runToPos);
  // A new faction; the current target is dropped.
  void ChangeFaction(int factionChange);

  void Awake() override;

  engine::Ref<NPCRegistry> NPCRegistryComponent;
  engine::Ref<AI> TargetAIComponent;

  int factionNum = 1;
  engine::Ref<engine::Transform> myTransform;
  bool huntPlayer = false;
  bool followPlayer = false;
  bool leadPlayer = false;
  bool orderedMove = false;
  bool cancelRotate = false;
  bool heardPlayer = false;
  bool heardTarget = false;
  engine::Vector3 startPosition{0, 0, 0};
  float sneakRangeMod = 0.4f;
  float eyeHeight = 0.4f;
  float vocalVol = 0.7f;
  std::shared_ptr<const engine::AudioClip> moveToFx1, moveToFx2;
  engine::Ref<engine::AudioSource> vocalFx;

  engine::Ref<engine::Transform> target;
  float targetEyeHeight = 0;
  engine::Vector3 lastVisibleTargetPosition{0, 0, 0};
};

}  // namespace game
