#pragma once
// Scene buttons and animation events raise game events through this
// component: each operation is a message by name (a button's onClick call,
// an animation event, or a run script's `send OBJECT MESSAGE ARG`) and
// forwards to GameManager. No code calls it directly.
#include "engine/core/component.h"

namespace game {

class ZornDemo : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ZornDemo";
  static void Reflect(engine::TypeBuilder<ZornDemo>& t);

  void TaskComplete();
  void GameLoose(int index);
  void PauseTimer();
  void ResumeTimer();
  // The character that had control is always deactivated.
  void SwitchPlayer(int index);
};

}  // namespace game
