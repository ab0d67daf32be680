#pragma once
// A tutorial of on-screen messages, acknowledged one by one: the first is
// shown when the component first runs; acknowledging message n (its button
// or trigger calls ShowInstruction with n) hides it, sets normal speed, and
// `tt` seconds of game time later shows message n + 1, or, after the last,
// counts one objective done and shows `scrren` for `scrrenTime` seconds of
// game time. An acknowledgement out of
// order, a second one, or one during the pause is ignored.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class GameTutorial : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GameTutorial";
  static void Reflect(engine::TypeBuilder<GameTutorial>& t);

  std::vector<engine::Ref<engine::GameObject>> Instruction;  // message 1 first
  engine::Ref<engine::GameObject> MsgPanel;
  engine::Ref<engine::GameObject> scrren;  // shown at the end
  engine::Ref<engine::GameObject> panel;   // no behaviour depends on it
  bool nextMsg = false;  // a message is shown and waits
  int x = 0;             // the message that may be acknowledged next, from 1
  float tt = 0;          // pause after an acknowledgement, game seconds
  float scrrenTime = 3;  // how long `scrren` stays, game seconds

  void Start() override;
  void ShowInstruction(int count);

 private:
  engine::Routine NextMessage(int count);
  void Show(int message);  // MsgPanel and message `message` (from 1)
};

}  // namespace game
