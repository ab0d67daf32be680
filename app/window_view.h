#pragma once
// What the window shows each frame, drawn with Dear ImGui: the scene's
// buttons (touch or click them), a top-down sketch of the objects, the log.
#include <vector>

namespace engine {
class World;
class Button;
class Text;
class Image;
class TouchButton;
}

namespace app {

class WindowView {
 public:
  void Draw(engine::World& world);

 private:
  void DrawControls(engine::World& world);
  void DrawMap(engine::World& world);
  void DrawLog();
  // Reused every frame.
  std::vector<engine::Button*> buttons_;
  std::vector<engine::Text*> texts_;
  std::vector<engine::Image*> images_;
  std::vector<engine::TouchButton*> touch_;
};

}  // namespace app
