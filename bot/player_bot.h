#pragma once
// The player bot: plays a level the way a person does, through the input
// kit's names only (the move stick, the look, fire, reload) and taps on the
// buttons the screen shows. Each frame, before the frame's input is read, it
// looks at the world (bot_senses.h) and moves its hands: it acknowledges
// what the level shows, fights the nearest hostile it sees, reloads an empty
// magazine, and otherwise walks the navigation mesh's way to the current
// objective, turning the view onto the way with the look input, closed loop.
#include <vector>

#include "bot/bot_controls.h"
#include "bot/bot_senses.h"
#include "bot/bot_tuning.h"
#include "bot/bot_walk.h"

namespace engine {
class World;
}

namespace bot {

class PlayerBot {
 public:
  explicit PlayerBot(BotTuning tuning = {}) : tuning_(tuning), walker_(tuning_) {}
  // Called once a frame, before the frame reads input.
  void Think(engine::World& world, BotControls& hands);

 private:
  // Holds an axis or button at a value; only changes reach the hands.
  void SetAxis(BotControls& hands, int slot, const char* name, float value);
  void SetButton(BotControls& hands, int slot, const char* name, bool down);
  void Look(BotControls& hands, float yawError, float pitchError);
  void LetGo(BotControls& hands);

  BotTuning tuning_;
  Eyes eyes_;
  Senses senses_;
  Walker walker_;
  double lastTap_ = -1e9;
  bool triggerDown_ = false;
  // Last values handed over: move x, move y, look x, look y; fire, reload.
  float axes_[4] = {0, 0, 0, 0};
  bool buttons_[2] = {false, false};
};

}  // namespace bot
