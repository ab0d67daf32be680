#pragma once
// The 3D view: every enabled camera's view of the scene, in depth order,
// in one forward pass on OpenGL 3.3 core. Meshes and textures are uploaded
// once; renderers outside a camera's view are skipped (their boxes against
// its frustum); a frame in steady state allocates nothing. Opaque things
// draw first, then see-through ones (colour alpha below 1) blended over
// them without writing depth, then the particle systems' live particles as camera-facing quads (one
// draw call for all of them).
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int culled = 0;     // renderers skipped as outside the view
  int glErrors = 0;   // GL errors seen at the end of the frame, since Init
};

class SceneRenderer {
 public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Needs a current OpenGL 3.3 core context; false with the reason.
  bool Init(std::string& why);
  // Draws the world into the current framebuffer of `width` x `height` pixels.
  void Render(engine::World& world, int width, int height);
  // Frees the GL objects (before the context goes).
  void Shutdown();

  const RenderStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace app
