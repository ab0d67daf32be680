#pragma once
// Hidden NPCs that come out when the player walks in: the objects listed
// are switched off in the first frame and on when a collider tagged
// "Player" enters the trigger volume; then the trigger is gone.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace game {

class MonsterTrigger : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MonsterTrigger";
  static void Reflect(engine::TypeBuilder<MonsterTrigger>& t);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  std::vector<engine::Ref<engine::GameObject>> npcsToTrigger;

 private:
  bool fired_ = false;
};

}  // namespace game
