#pragma once
// A hidden window with an OpenGL 3.3 core context, for drawing without
// showing anything (the render benchmark and tests). Needs a display.
#include <string>

namespace app {

class OffscreenGl {
 public:
  OffscreenGl() = default;
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;
  ~OffscreenGl() { Close(); }

  // False with the reason when there is no display or no OpenGL 3.3.
  bool Open(int width, int height, std::string& why);
  void Close();
  // Waits until the card has drawn everything asked of it.
  void Finish();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace app
