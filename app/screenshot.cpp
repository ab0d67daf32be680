/*
 * Reads the back buffer, turns the rows over and writes an opaque PNG; it must run after drawing
 * and before the buffers are swapped, when the back buffer's contents become undefined.
 */
#include "app/screenshot.h"

#include <SDL_opengl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace app {

bool WriteScreenshot(const std::string& file, int width, int height) {
  // An empty drawable fails without a log line.
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL rows run bottom-up; PNG rows top-down. The picture is opaque.
  std::vector<unsigned char> flipped(pixels.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // With height 3, output row 0 comes from input row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(&pixels[(height - 1 - y) * row], row, &flipped[y * row]);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    engine::Log::Error("Cannot write the screenshot \"" + file + "\"");
    return false;
  }
  engine::Log::Info("Screenshot written to \"" + file + "\"");
  return true;
}

}  // namespace app
