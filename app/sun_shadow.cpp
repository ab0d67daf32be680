#include "app/sun_shadow.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace app {

bool SunShadow::Init(const SunShadowTuning& tuning, std::string& why) {
  tuning_ = tuning;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, tuning_.size, tuning_.size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  const GLint filter = tuning_.filtered ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    why = "the shadow map's framebuffer is incomplete (status " + std::to_string(status) + ")";
    Shutdown();
    return false;
  }
  return true;
}

void SunShadow::Shutdown() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_), framebuffer_ = 0;
  if (texture_) glDeleteTextures(1, &texture_), texture_ = 0;
}

void SunShadow::Fit(const engine::Vector3& eye, const engine::Vector3& forward, const engine::Vector3& lightDir) {
  glm::vec3 flat(forward.x, 0, forward.z);
  flat = glm::dot(flat, flat) > 1e-6f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
  const glm::vec3 dir = glm::normalize(lightDir);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The view turns with the sun only; its centre moves in whole texels.
  const glm::mat4 turn = glm::lookAt(glm::vec3(0), dir, up);
  glm::vec3 centre = glm::vec3(turn * glm::vec4(eye + flat * tuning_.ahead, 1));
  const float texel = 2 * tuning_.halfWidth / static_cast<float>(tuning_.size);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float h = tuning_.halfWidth, r = tuning_.depthRange;
  // glm's lookAt looks down -z: the centre's depth is -centre.z.
  const glm::mat4 proj = glm::ortho(centre.x - h, centre.x + h, centre.y - h, centre.y + h, -centre.z - r, -centre.z + r);
  viewProj_ = proj * turn;
  const glm::mat4 toUnit = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  lookup_ = toUnit * viewProj_;
}

bool SunShadow::IsGroundSlab(const engine::Bounds& b) const {
  const float wide = std::min(b.extents.x, b.extents.z);
  return wide > tuning_.halfWidth && b.extents.y < 0.02f * wide;
}

void SunShadow::BeginPass() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, tuning_.size, tuning_.size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Slope-scaled bias keeps lit faces from shadowing themselves; both
  // sides are drawn so thin walls and open shells still cast.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glDisable(GL_CULL_FACE);
}

void SunShadow::EndPass(int viewportWidth, int viewportHeight) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer_));
  glViewport(0, 0, viewportWidth, viewportHeight);
}

void SunShadow::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace app
