#pragma once
// The bot's hands: the input kit's names and a finger on the screen, nothing
// more. The run applies each as a run script's line would be (traced, and
// recorded with --record-script), so what the bot did can be played back.
#include "engine/math/types.h"

namespace bot {

class BotControls {
 public:
  virtual void Axis(const char* name, float value) = 0;
  virtual void Button(const char* name, bool down) = 0;
  // A finger down and up again at a point in canvas units (y up).
  virtual void Tap(engine::Vector2 canvasPoint) = 0;

 protected:
  ~BotControls() = default;
};

}  // namespace bot
