#pragma once
// Counts a character's death for the level: bound in the scene to the
// character's `onDie`. "OnDie" (on enemies) adds a kill to GameManager;
// "OnDieFellow" (on friendly characters) loses the level with reason 0.
#include "engine/core/component.h"

namespace game {

class TaskComplete : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TaskComplete";
  static void Reflect(engine::TypeBuilder<TaskComplete>& t);

  void OnDie();
  void OnDieFellow();
};

}  // namespace game
