#pragma once
// The sky behind a camera that clears to the skybox: a gradient from the
// horizon (the fog's colour when fog is on, so far ground melts into it; a
// paler sky colour without) up to the scene's sky colour, reached 30 degrees
// up, and the sun where the directional light comes from: a bright disc in a
// soft glow. Drawn after the opaque meshes as one full-screen triangle on the
// far plane, so only the pixels nothing covers pay for it.
#include <epoxy/gl.h>

#include <string>

#include "engine/math/types.h"

namespace engine {
struct RenderSettings;
}

namespace app {

class SkyView {
 public:
  bool Init(std::string& why);
  void Shutdown();
  // `lightDir` is the way the light travels; a black `lightColor` draws no sun.
  void Draw(const glm::mat4& viewProj, const engine::Vector3& eye, const engine::RenderSettings& settings,
            const engine::Vector3& lightDir, const engine::Vector3& lightColor);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint invViewProj_ = -1, eye_ = -1, zenith_ = -1, horizon_ = -1, sunDir_ = -1, sunColor_ = -1;
};

}  // namespace app
