#pragma once
// Sprite images as OpenGL textures for the window's canvas drawing: each
// image file is read once (stb_image) and uploaded once. A file that cannot
// be read is reported once, naming the file, and its widgets draw as plain
// rectangles of their colour.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {
struct Sprite;
}

namespace app {

struct UiTexture {
  uint32_t id = 0;  // 0: none
  int width = 0, height = 0;
};

class UiTextures {
 public:
  ~UiTextures();
  const UiTexture& Get(const engine::Sprite& sprite);

 private:
  std::unordered_map<std::string, UiTexture> byPath_;
};

}  // namespace app
