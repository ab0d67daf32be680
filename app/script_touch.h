#pragma once
// A script's finger when no window takes it: a press and a release at a
// screen point, answered through the same touch list the window's pointer
// uses (engine/widgets/touch_hits.h). The release clicks a button only when
// the press began on it and it lies under the finger still.
#include <string>
#include <vector>

#include "engine/widgets/touch_hits.h"

namespace app {

class ScriptTouch {
 public:
  // `at` in screen points, y up.
  void Down(const engine::World& world, engine::Vector2 at, engine::Vector2 screen);
  void Up(engine::Vector2 at);

 private:
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::TouchHit> hits_;
  engine::TouchHit held_;
  engine::Vector2 screen_{0, 0};
};

// The path of the object whose widget is topmost at `at` (screen points, y
// up), or "" when the touch would go to the game.
std::string TouchedPath(const engine::World& world, engine::Vector2 at, engine::Vector2 screen);

}  // namespace app
