#include "app/scene_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "app/gl_shaders.h"
#include "app/gpu_cache.h"
#include "app/mesh_batches.h"
#include "app/sky_view.h"
#include "app/sun_shadow.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/terrain.h"
#include "engine/physics/terrain_collider.h"
#include "engine/scene/scene_manager.h"

namespace app {

namespace {

// The six planes of a view (normals inward), from clip = m * world.
struct Frustum {
  // Left, right, bottom, top, near, far. The xyz part is the normal, not of unit length, and w is
  // the offset.
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm indexes a matrix by column first, so a row is gathered across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
      // A clip-space point is inside when -w <= x <= w, and likewise for y and z; w + x >= 0 and w
      // - x >= 0 give one plane each. Normalising is not needed because Sees looks only at the
      // sign.
      planes[i * 2] = row(3) + row(i);
      planes[i * 2 + 1] = row(3) - row(i);
    }
  }
  bool Sees(const engine::Bounds& b) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      // The absolute normal dotted with the extents is how far the box reaches towards the inside.
      // With n = (1,0,0), w = 5 and extent 2, a centre at x = -6 gives -6 + 5 + 2 = 1 and stays;
      // at x = -8 it gives -1 and the box is out.
      if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0) return false;
    }
    // A box near a frustum corner can pass all six tests while outside; that costs a draw but
    // loses nothing from the picture.
    return true;
  }
};

// Applied right to left: scale, then rotation, then translation. Swapping them would rotate or
// scale the object's position too.
glm::mat4 ModelMatrix(const engine::Transform& t) {
  return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) * glm::scale(glm::mat4(1), t.lossyScale());
}

}  // namespace

// The texture unit the shadow map sits on (the terrain's layers take 0 to 3).
constexpr int kShadowUnit = 5;
constexpr int kWeightUnit = 4;  // a terrain's layer weights

struct SceneRenderer::Impl {
  void DrawCamera(engine::World& world, engine::Camera& camera, const engine::RenderSettings& settings, int width,
                  int height);
  void DrawShadows(engine::RenderWorld& rw, engine::Camera& camera, int width, int height);
  void SetScene(const SceneUniforms& u, const engine::RenderSettings& settings, const engine::Vector3& cameraPos);
  void DrawParticles(engine::World& world, engine::Camera& camera, const glm::mat4& viewProj,
                     const engine::RenderSettings& settings);

  RenderStats* stats = nullptr;
  GpuCache cache;
  MeshProgram mesh{};
  DepthProgram depth{};
  TerrainProgram terrain{};
  ParticleProgram particle{};
  SkyView sky;
  SceneUniforms meshScene{}, terrainScene{}, particleScene{};
  GLuint particleVao = 0, particleVbo = 0;
  std::vector<float> particleVertices;
  std::vector<engine::Particle> particleScratch;
  GLsizeiptr particleBufferBytes = 0;
  std::vector<engine::Camera*> cameras;
  MeshBatches opaque, ground, transparent, casters;
  SunShadow shadow;
  bool shadowOn = false;  // this frame's map holds the sun's casters
  std::string sceneName;
  // This frame's light.
  engine::Vector3 lightDir{0, -1, 0};
  // Black when no directional light is found; lightDir then keeps its last value.
  engine::Vector3 lightColor{0, 0, 0};
};

SceneRenderer::SceneRenderer() = default;
// Shutdown makes GL calls, so the context must still be current here unless Shutdown has already
// run.
SceneRenderer::~SceneRenderer() { Shutdown(); }

bool SceneRenderer::Init(std::string& why) {
  if (epoxy_gl_version() < 33) {
    why = "OpenGL 3.3 is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
          std::to_string(epoxy_gl_version() % 10) + ")";
    return false;
  }
  impl_ = std::make_unique<Impl>();
  Impl& m = *impl_;
  m.stats = &stats_;
  if (!BuildMeshProgram(m.mesh, m.meshScene, why) || !BuildTerrainProgram(m.terrain, m.terrainScene, why) ||
      !BuildParticleProgram(m.particle, m.particleScene, why) || !BuildDepthProgram(m.depth, why) || !m.sky.Init(why) ||
      !m.shadow.Init(SunShadowTuning{}, why)) {
    Shutdown();
    return false;
  }
  m.cache.Init();
  for (MeshBatches* b : {&m.opaque, &m.ground, &m.transparent, &m.casters}) b->Init();
  m.shadow.Bind(kShadowUnit);  // the unit holds a depth map from the start
  glGenVertexArrays(1, &m.particleVao);
  glBindVertexArray(m.particleVao);
  glGenBuffers(1, &m.particleVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
  const GLsizei stride = 9 * sizeof(float);  // position, uv, colour
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}

void SceneRenderer::Shutdown() {
  if (!impl_) return;
  Impl& m = *impl_;
  m.cache.Release();
  m.sky.Shutdown();
  m.shadow.Shutdown();
  for (MeshBatches* b : {&m.opaque, &m.ground, &m.transparent, &m.casters}) b->Release();
  for (GLuint* p : {&m.mesh.id, &m.terrain.id, &m.particle.id, &m.depth.id})
    if (*p) glDeleteProgram(*p), *p = 0;
  if (m.particleVbo) glDeleteBuffers(1, &m.particleVbo);
  if (m.particleVao) glDeleteVertexArrays(1, &m.particleVao);
  impl_.reset();
}

void SceneRenderer::Render(engine::World& world, int width, int height) {
  stats_.cameras = stats_.drawCalls = stats_.culled = 0;
  if (!impl_) return;
  Impl& m = *impl_;
  glViewport(0, 0, width, height);
  engine::RenderWorld& rw = engine::RenderWorld::Of(world);
  // A new scene: let go of what the old one alone used.
  if (engine::SceneManager::Of(world).activeSceneName() != m.sceneName) {
    m.sceneName = engine::SceneManager::Of(world).activeSceneName();
    m.cache.DropUnused();
  }
  // The first active, enabled directional light.
  m.lightColor = engine::Vector3(0);
  for (const auto& ref : rw.lights())
    if (engine::Light* l = ref.get(); l && l->isActiveAndEnabled() && l->lightType == engine::LightType::Directional) {
      m.lightDir = glm::normalize(l->transform().forward());
      m.lightColor = engine::Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
      break;
    }
  rw.CamerasByDepth(m.cameras);
  if (m.cameras.empty()) {
    glClearColor(0.05f, 0.05f, 0.06f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  m.shadowOn = false;
  for (engine::Camera* cam : m.cameras) {
    ++stats_.cameras;
    m.DrawCamera(world, *cam, rw.settings, width, height);
  }
  // Leave the state the 2D overlay expects.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  while (glGetError() != GL_NO_ERROR) ++stats_.glErrors;
}

void SceneRenderer::Impl::SetScene(const SceneUniforms& u, const engine::RenderSettings& s, const engine::Vector3& cameraPos) {
  glUniform3f(u.lightDir, lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(u.lightColor, lightColor.x, lightColor.y, lightColor.z);
  glUniform3f(u.ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
  glUniform3f(u.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
  glUniform1i(u.fogMode, s.fog ? static_cast<int>(s.fogMode) : -1);
  glUniform4f(u.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fogColor.a);
  glUniform3f(u.fogParams, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
  glUniform1i(u.shadowOn, shadowOn ? 1 : 0);
  glUniform1i(u.shadowMap, kShadowUnit);
  glUniformMatrix4fv(u.sunViewProj, 1, GL_FALSE, glm::value_ptr(shadow.lookup()));
}

// The sun's depth view for a camera that paints a fresh picture (a camera
// that only clears depth, as the weapon's does, uses its map): the opaque
// meshes it draws, those the sun's view reaches.
void SceneRenderer::Impl::DrawShadows(engine::RenderWorld& rw, engine::Camera& cam, int width, int height) {
  shadowOn = false;
  if (lightColor == engine::Vector3(0)) return;
  shadow.Fit(cam.transform().position(), cam.transform().forward(), lightDir);
  const Frustum sunView(shadow.viewProj());
  casters.Clear();
  for (const auto& ref : rw.renderers()) {
    auto* r = dynamic_cast<engine::MeshRenderer*>(ref.get());
    if (!r || !r->mesh || !r->isActiveAndEnabled() || !(cam.cullingMask & (1 << r->gameObject().layer())) ||
        r->material.drawColor().a < 0.999f)
      continue;
    const engine::Bounds b = r->bounds();
    if (!sunView.Sees(b) || shadow.IsGroundSlab(b)) continue;
    casters.Add(*r);
  }
  casters.Prepare(false);
  shadow.BeginPass();
  glUseProgram(depth.id);
  glUniformMatrix4fv(depth.viewProj, 1, GL_FALSE, glm::value_ptr(shadow.viewProj()));
  stats->drawCalls += casters.Draw(cache, -1);
  shadow.EndPass(width, height);
  shadow.Bind(kShadowUnit);
  shadowOn = true;
}

void SceneRenderer::Impl::DrawCamera(engine::World& world, engine::Camera& cam, const engine::RenderSettings& s,
                                     int width, int height) {
  using engine::CameraClearFlags;
  engine::RenderWorld& rw = engine::RenderWorld::Of(world);
  if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor)
    DrawShadows(rw, cam, width, height);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const engine::Color c = cam.clearFlags == CameraClearFlags::Skybox ? s.skyColor : cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing: break;
  }
  const glm::mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Frustum frustum(viewProj);
  const engine::Vector3 eye = cam.transform().position();

  // Meshes: opaque now, batched by what they share; see-through ones after.
  glUseProgram(mesh.id);
  glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(mesh.tex, 0);
  SetScene(meshScene, s, eye);
  opaque.Clear();
  ground.Clear();
  transparent.Clear();
  for (const auto& ref : rw.renderers()) {
    auto* r = dynamic_cast<engine::MeshRenderer*>(ref.get());
    if (!r || !r->mesh || !r->isActiveAndEnabled() || !(cam.cullingMask & (1 << r->gameObject().layer()))) continue;
    const engine::Bounds b = r->bounds();
    if (!frustum.Sees(b)) {
      ++stats->culled;
      continue;
    }
    if (r->material.drawColor().a < 0.999f)
      transparent.Add(*r, glm::distance(b.center, eye));
    else if (shadow.IsGroundSlab(b))
      ground.Add(*r);
    else
      opaque.Add(*r);
  }
  opaque.Prepare(false);
  stats->drawCalls += opaque.Draw(cache, mesh.texScale);
  // Terrains after the meshes standing on them, so the pixels those cover are
  // never shaded for the ground; the wide ground slabs under a terrain after
  // it, where the depth test turns them away.
  glUseProgram(terrain.id);
  glUniformMatrix4fv(terrain.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  SetScene(terrainScene, s, eye);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  for (const auto& ref : rw.terrains()) {
    engine::Terrain* t = ref.get();
    if (!t || !t->isActiveAndEnabled() || !(cam.cullingMask & (1 << t->gameObject().layer()))) continue;
    const GpuTerrain& g = cache.Terrain(*t);
    if (!g.mesh.vao) continue;
    const glm::mat4 model = ModelMatrix(t->transform());
    glUniformMatrix4fv(terrain.model, 1, GL_FALSE, glm::value_ptr(model));
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(terrain.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    GLint units[4];
    GLfloat colors[16], tiles[8];
    const int count = static_cast<int>(std::min<size_t>(4, std::max<size_t>(1, t->layers.size())));
    for (int i = 0; i < 4; ++i) {
      const engine::TerrainLayer* l = i < static_cast<int>(t->layers.size()) ? &t->layers[i] : nullptr;
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, cache.Texture(l ? l->texture : nullptr));
      units[i] = i;
      const engine::Color c = l ? l->color : engine::Color::White();
      colors[i * 4] = c.r, colors[i * 4 + 1] = c.g, colors[i * 4 + 2] = c.b, colors[i * 4 + 3] = c.a;
      tiles[i * 2] = l && l->tileSize.x > 0 ? l->tileSize.x : 10;
      tiles[i * 2 + 1] = l && l->tileSize.y > 0 ? l->tileSize.y : 10;
    }
    glUniform1iv(terrain.layerTex, 4, units);
    glUniform4fv(terrain.layerColor, 4, colors);
    glUniform2fv(terrain.layerTile, 4, tiles);
    glUniform1i(terrain.layerCount, count);
    // Weight sample (x, z) sits at the texel centre (x + 0.5) / a.
    const engine::TerrainCollider* c = t->collider();
    const float a = static_cast<float>(t->alphamapResolution > 0 && t->Problem().empty() ? t->alphamapResolution : 1);
    const float sx = c->size.x > 0 ? c->size.x : 1, sz = c->size.z > 0 ? c->size.z : 1;
    glUniform4f(terrain.weightUv, (a - 1) / (a * sx), (a - 1) / (a * sz), 0.5f / a, 0.5f / a);
    glActiveTexture(GL_TEXTURE0 + kWeightUnit);
    glBindTexture(GL_TEXTURE_2D, g.weights);
    glUniform1i(terrain.weights, kWeightUnit);
    glBindVertexArray(g.mesh.vao);
    glDrawElements(GL_TRIANGLES, g.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats->drawCalls;
  }
  glActiveTexture(GL_TEXTURE0);

  glUseProgram(mesh.id);
  glFrontFace(GL_CCW);
  ground.Prepare(false);
  stats->drawCalls += ground.Draw(cache, mesh.texScale);
  // The sky fills what the opaque pass left at the far plane.
  if (cam.clearFlags == CameraClearFlags::Skybox) {
    sky.Draw(viewProj, eye, s, lightDir, lightColor);
    glUseProgram(mesh.id);
  }
  if (transparent.size() > 0) {
    transparent.Prepare(true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    stats->drawCalls += transparent.Draw(cache, mesh.texScale);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawParticles(world, cam, viewProj, s);
}

void SceneRenderer::Impl::DrawParticles(engine::World& world, engine::Camera& cam, const glm::mat4& viewProj,
                                        const engine::RenderSettings& settings) {
  engine::EffectsSystem* fx = world.GetSystem<engine::EffectsSystem>();
  if (!fx) return;
  // Each particle a square facing the camera, startSize across, in its draw colour.
  const engine::Vector3 right = cam.transform().right() * 0.5f, up = cam.transform().up() * 0.5f;
  // In the same order as corners below: bottom left, bottom right, top right, top left.
  static const float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  particleVertices.clear();
  for (engine::ParticleSystem* p : fx->systems()) {
    if (!p || !p->isActiveAndEnabled() || !(cam.cullingMask & (1 << p->gameObject().layer()))) continue;
    const int n = p->particleCount();
    if (n <= 0) continue;
    if (static_cast<int>(particleScratch.size()) < n) particleScratch.resize(static_cast<size_t>(n));
    // May return fewer than asked for, so only the first got entries are read.
    const int got = p->GetParticles(particleScratch.data(), n);
    for (int i = 0; i < got; ++i) {
      const engine::Particle& q = particleScratch[static_cast<size_t>(i)];
      const engine::Color c = p->DrawColor(q);
      // right and up are already halved, so a startSize of 2 reaches 1 each way from the centre.
      const engine::Vector3 r = right * q.startSize, u = up * q.startSize, o = q.position;
      const engine::Vector3 corners[4] = {o - r - u, o + r - u, o + r + u, o - r + u};
      // Two triangles sharing the diagonal from corner 0 to corner 2: 6 vertices, 54 floats per
      // particle.
      for (int k : {0, 1, 2, 0, 2, 3})
        particleVertices.insert(particleVertices.end(), {corners[k].x, corners[k].y, corners[k].z, kUv[k][0], kUv[k][1],
                                                         c.r, c.g, c.b, c.a});
    }
  }
  if (particleVertices.empty()) return;
  glUseProgram(particle.id);
  glUniformMatrix4fv(particle.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  SetScene(particleScene, settings, cam.transform().position());
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(particleVertices.size() * sizeof(float));
  if (bytes > particleBufferBytes) {  // grows to the most ever drawn, then stays
    // Allocates without filling; the upload below does that, and bytes beyond it are not drawn.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    particleBufferBytes = bytes;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleVertices.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // The winding still set is whatever the last mesh or terrain used, so culling could drop the
  // quads.
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size() / 9));
  ++stats->drawCalls;
  // Put back because Render enables culling once, before the loop over cameras.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace app
