#include "app/sky_view.h"

#include <glm/matrix.hpp>

#include "app/gl_shaders.h"
#include "engine/render/render_settings.h"

namespace app {

namespace {

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle over the whole view.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

const char* kSkyFragment = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;    // toward the sun
uniform vec3 uSunColor;  // black: no sun
in vec2 vNdc;
out vec4 oColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float up = smoothstep(0.0, 0.5, dir.y);
  vec3 c = mix(uHorizon, uZenith, up);
  float s = max(dot(dir, uSunDir), 0.0);
  vec3 sun = uSunColor * (smoothstep(0.9996, 0.9998, s) * 1.5 + pow(s, 300.0) * 0.5 + pow(s, 12.0) * 0.12);
  oColor = vec4(min(c + sun, vec3(1.0)), 1.0);
}
)";

}  // namespace

bool SkyView::Init(std::string& why) {
  program_ = BuildProgram(kSkyVertex, kSkyFragment, why);
  if (!program_) return false;
  invViewProj_ = glGetUniformLocation(program_, "uInvViewProj");
  eye_ = glGetUniformLocation(program_, "uEye");
  zenith_ = glGetUniformLocation(program_, "uZenith");
  horizon_ = glGetUniformLocation(program_, "uHorizon");
  sunDir_ = glGetUniformLocation(program_, "uSunDir");
  sunColor_ = glGetUniformLocation(program_, "uSunColor");
  glGenVertexArrays(1, &vao_);
  return true;
}

void SkyView::Shutdown() {
  if (program_) glDeleteProgram(program_), program_ = 0;
  if (vao_) glDeleteVertexArrays(1, &vao_), vao_ = 0;
}

void SkyView::Draw(const glm::mat4& viewProj, const engine::Vector3& eye, const engine::RenderSettings& s,
                   const engine::Vector3& lightDir, const engine::Vector3& lightColor) {
  if (!program_) return;
  const engine::Color sky = s.skyColor;
  const engine::Color horizon = s.fog ? s.fogColor
                                      : engine::Color{sky.r + (1 - sky.r) * 0.35f, sky.g + (1 - sky.g) * 0.35f,
                                                      sky.b + (1 - sky.b) * 0.35f, 1};
  const glm::mat4 inv = glm::inverse(viewProj);
  glUseProgram(program_);
  glUniformMatrix4fv(invViewProj_, 1, GL_FALSE, &inv[0][0]);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform3f(zenith_, sky.r, sky.g, sky.b);
  glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(sunDir_, -lightDir.x, -lightDir.y, -lightDir.z);
  glUniform3f(sunColor_, lightColor.x, lightColor.y, lightColor.z);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace app
