#pragma once
// The sun's shadow map: a depth picture of the casters seen along the
// directional light, over a square of ground ahead of the camera, which the
// mesh and terrain programs compare against (a hardware 2 x 2 filter, one
// tap per pixel, cheap enough for the software renderer).
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>

#include <string>

#include "engine/math/types.h"
#include "engine/physics/bounds.h"

namespace app {

struct SunShadowTuning {
  int size = 1024;            // texels a side
  float halfWidth = 40;       // metres from the square's centre to its edge
  float ahead = 28;           // the square's centre, metres ahead of the eye
  float depthRange = 160;     // metres of casters in front of and behind the centre
  bool filtered = true;       // blend the four nearest texels, or take the nearest
};

class SunShadow {
 public:
  SunShadow() = default;
  SunShadow(const SunShadow&) = delete;
  SunShadow& operator=(const SunShadow&) = delete;
  ~SunShadow() { Shutdown(); }

  bool Init(const SunShadowTuning& tuning, std::string& why);
  void Shutdown();

  // Places the sun's view for an eye looking along `forward`, the light
  // travelling along `lightDir`; steps by whole texels so that the shadows'
  // edges hold still while the eye moves.
  void Fit(const engine::Vector3& eye, const engine::Vector3& forward, const engine::Vector3& lightDir);
  // A flat slab wider than the shadowed square (a level's ground): nothing
  // lies under it to shade, and drawn it would fill the whole map.
  bool IsGroundSlab(const engine::Bounds& b) const;
  // Clip space of the sun's view (for culling and the depth pass).
  const glm::mat4& viewProj() const { return viewProj_; }
  // World to the map's 0..1 cube (for the lookups).
  const glm::mat4& lookup() const { return lookup_; }

  // Draw the casters between these two, with the depth program bound.
  void BeginPass();
  void EndPass(int viewportWidth, int viewportHeight);
  // Binds the map to texture unit `unit`.
  void Bind(int unit) const;

 private:
  SunShadowTuning tuning_;
  GLuint texture_ = 0, framebuffer_ = 0;
  GLint outer_ = 0;  // the framebuffer drawn to around the pass
  glm::mat4 viewProj_{1}, lookup_{1};
};

}  // namespace app
