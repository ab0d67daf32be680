#pragma once
// One leg of a guided walk: an ally leads the player from point to point.
// When the player stands in this trigger the ally sets off for
// `movePosition` (and the next trigger of the chain switches on); once it
// gets there it turns to face the player and this trigger switches off.
// Every trigger but the chain's first switches itself off in its first
// frame and waits for the one before it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
struct AudioClip;
class Transform;
}  // namespace engine

namespace game {

class AI;

class MoveTrigger : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MoveTrigger";
  static void Reflect(engine::TypeBuilder<MoveTrigger>& t);

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;

  engine::Ref<AI> npcToMove;
  engine::Ref<engine::Transform> movePosition;
  bool runToGoal = false;
  bool moved = false, rotated = false;
  engine::Ref<MoveTrigger> nextMoveTrigger;
  bool isStartingTrigger = false;
  std::vector<std::shared_ptr<const engine::AudioClip>> followSnds;
  float followVol = 0.7f;

 private:
  void SayFollow(AI& npc);
  bool switchedOnByChain_ = false;  // the trigger before it switched it on
};

}  // namespace game
