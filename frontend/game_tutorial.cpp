#include "frontend/game_tutorial.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "framework/game_manager.h"
#include "frontend/screen_trace.h"
#include "frontend/trace_kinds.h"

namespace game {

void GameTutorial::Reflect(engine::TypeBuilder<GameTutorial>& t) {
  ZORN_FIELD(t, Instruction);
  ZORN_FIELD(t, MsgPanel);
  ZORN_FIELD(t, scrren);
  ZORN_FIELD(t, panel);
  ZORN_FIELD(t, nextMsg);
  ZORN_FIELD(t, x);
  ZORN_FIELD(t, tt);
  ZORN_FIELD(t, scrrenTime);
  t.message("ShowInstruction", &GameTutorial::ShowInstruction);
}

void GameTutorial::Show(int message) {
  engine::SetActive(MsgPanel, true);
  // Message numbers start at 1, so message 1 is element 0. A number outside the list shows the
  // panel alone.
  if (message >= 1 && static_cast<size_t>(message) <= Instruction.size())
    engine::SetActive(Instruction[static_cast<size_t>(message - 1)], true);
  nextMsg = true;
}

void GameTutorial::Start() {
  Show(1);
  x += 1;
}

void GameTutorial::ShowInstruction(int count) {
  // With message 2 showing, x is 2: a late 1 or an early 3 is dropped. Accepting 2 makes x 3 and
  // clears nextMsg, so a repeated 2 fails too.
  if (!nextMsg || count != x) return;
  x = count + 1;
  // The pause in NextMessage runs on game time and would not end at time scale 0.
  engine::Time::SetTimeScale(1);
  engine::SetActive(MsgPanel, false);
  if (count >= 1 && static_cast<size_t>(count) <= Instruction.size())
    engine::SetActive(Instruction[static_cast<size_t>(count - 1)], false);
  nextMsg = false;
  engine::trace::Emit(kinds::ScreenTutorial, {{"screen", ScreenName(*this)}, {"step", count}, {"steps", Instruction.size()}});
  StartRoutine("NextMessage", NextMessage(count));
}

engine::Routine GameTutorial::NextMessage(int count) {
  co_await engine::Wait(tt);
  if (static_cast<size_t>(count) < Instruction.size()) {
    Show(count + 1);
  } else {
    GameManager::Instance().TaskComplete({&gameObject(), {}});
    // The closing note is a passing status line: it goes after a while.
    engine::SetActive(scrren, true);
    co_await engine::Wait(scrrenTime);
    engine::SetActive(scrren, false);
  }
}

}  // namespace game
