#pragma once
// Hidden NPCs that come out when the player uses an object: the objects
// listed are switched off in the first frame and on by "ActivateObject",
// which the player's use action sends up from the used collider. It may be
// used again; NPCs already out stay out.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace game {

class MonsterItemTrap : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MonsterItemTrap";
  static void Reflect(engine::TypeBuilder<MonsterItemTrap>& t);

  void Start() override;
  void ActivateObject();

  std::vector<engine::Ref<engine::GameObject>> npcsToTrigger;
};

}  // namespace game
