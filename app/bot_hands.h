#pragma once
// The player bot's hands in a run: each move becomes the run script action
// it stands for and goes through the script player, so that it is traced
// and recorded like a script's line and a recording of it plays back
// without the bot.
#include "app/runner.h"
#include "bot/bot_controls.h"

namespace app {

class BotHands final : public bot::BotControls {
 public:
  explicit BotHands(ScriptPlayer& player) : player_(player) {}
  void Axis(const char* name, float value) override;
  void Button(const char* name, bool down) override;
  void Tap(engine::Vector2 canvasPoint) override;

 private:
  void Act(ScriptAction& a);
  ScriptPlayer& player_;
  ScriptAction action_;  // reused: a steady frame allocates nothing
};

}  // namespace app
