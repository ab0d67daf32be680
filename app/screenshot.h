#pragma once
// A PNG of what the current OpenGL framebuffer shows.
#include <string>

namespace app {

// Reads the back buffer of a `width` x `height` drawable; false with the
// reason logged when the file cannot be written.
bool WriteScreenshot(const std::string& file, int width, int height);

}  // namespace app
