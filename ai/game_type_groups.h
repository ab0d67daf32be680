#pragma once
// The NPC groups of a level, one per game type (0 story, 1 faction war,
// 2 wave survival): in its first frame every group is switched off and the
// one the "Game Type" preference names is switched on. With fewer than
// three groups set nothing changes.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace game {

class GameTypeGroups : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GameTypeGroups";
  static void Reflect(engine::TypeBuilder<GameTypeGroups>& t);

  void Start() override;

  std::vector<engine::Ref<engine::GameObject>> NpcGroups;
};

}  // namespace game
