// The 3D view's world: meshes that share a mesh go out in one instanced draw
// and each copy keeps its own place and colour; the sun's shadow darkens
// the ground under a caster and nowhere else. Drawn into a hidden window
// under the virtual X server, read back pixel by pixel.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/offscreen_gl.h"
#include "app/scene_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/services/application.h"

namespace {

constexpr int kW = 320, kH = 180;

class WorldView : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(gl.Open(kW, kH, why)) << why << " (run it under xvfb-run)";
    engine::Application::SetAssetsPath(std::filesystem::path(ZORN_SOURCE_DIR) / "assets");
    engine::Application::SetScreenSize(kW, kH);
    ASSERT_TRUE(renderer.Init(why)) << why;
    engine::RenderSettings& s = engine::RenderSettings::Of(w);
    s.fog = false;
    s.ambientLight = engine::Color{0.3f, 0.3f, 0.3f, 1};
  }
  void TearDown() override { renderer.Shutdown(); }

  engine::Camera& AddCamera(const engine::Vector3& at, const engine::Vector3& euler) {
    engine::GameObject* o = w.CreateObject("Camera");
    o->tag = "MainCamera";
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles(euler);
    auto* c = o->AddComponent<engine::Camera>();
    c->clearFlags = engine::CameraClearFlags::SolidColor;
    c->backgroundColor = engine::Color{0, 0, 0, 1};
    return *c;
  }
  engine::GameObject& AddBox(const std::string& name, const engine::Vector3& at, const engine::Vector3& scale,
                             const engine::Color& color) {
    engine::GameObject* o = w.CreateObject(name);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    r->material.color = color;
    return *o;
  }
  engine::Light& AddSun(const engine::Vector3& euler) {
    engine::GameObject* o = w.CreateObject("Sun");
    o->transform().SetLocalEulerAngles(euler);
    auto* l = o->AddComponent<engine::Light>();
    l->lightType = engine::LightType::Directional;
    l->intensity = 1;
    return *l;
  }
  void Draw() {
    w.Frame(1.0f / 60);
    renderer.Render(w, kW, kH);
    pixels.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  // The colour at a world point as the camera sees it (0..255 per channel).
  std::array<int, 3> At(const engine::Camera& cam, const engine::Vector3& world) const {
    const engine::Vector3 p = cam.WorldToScreenPoint(world);
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH && p.z > 0) << "off the picture";
    const size_t i = (static_cast<size_t>(std::clamp(y, 0, kH - 1)) * kW + static_cast<size_t>(std::clamp(x, 0, kW - 1))) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  app::OffscreenGl gl;
  app::SceneRenderer renderer;
  engine::World w;
  std::vector<unsigned char> pixels;
};

// Copies of one mesh make one draw per way they differ (texture, mirroring),
// and every copy still shows where it stands, in its own colour.
TEST_F(WorldView, CopiesOfAMeshShareADrawAndKeepTheirOwnPlaceAndColour) {
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case {
    const char* what;
    bool mirrorOne;
    bool textureOne;
    int draws;
  };
  const Case cases[] = {
      {"twelve alike", false, false, 1},
      {"one mirrored", true, false, 2},
      {"one textured", false, true, 2},
  };
  engine::Camera& cam = AddCamera({0, 0, -10}, {0, 0, 0});
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    const float x = -5.5f + static_cast<float>(i);
    boxes.push_back(&AddBox("Box " + std::to_string(i), {x, 0, 0}, {0.6f, 0.6f, 0.6f}, i % 2 ? green : red));
  }
  // No sun: the ambient light alone, so no shadow pass is counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes[3]->transform().SetLocalScale({c.mirrorOne ? -0.6f : 0.6f, 0.6f, 0.6f});
    std::string why;
    boxes[5]->GetComponent<engine::MeshRenderer>()->material.mainTexture =
        c.textureOne ? engine::Texture::Load("textures/Crate", why) : nullptr;
    Draw();
    EXPECT_EQ(renderer.stats().drawCalls, c.draws);
    EXPECT_EQ(renderer.stats().glErrors, 0);
    for (int i = 0; i < 12; ++i) {
      if (i == 5 && c.textureOne) continue;
      const std::array<int, 3> px = At(cam, boxes[static_cast<size_t>(i)]->transform().position());
      const bool isGreen = i % 2;
      EXPECT_GT(isGreen ? px[1] : px[0], 40) << "box " << i << " in its colour";
      EXPECT_LT(isGreen ? px[0] : px[1], 10) << "box " << i << " not in its neighbour's";
      EXPECT_LT(px[2], 10) << "box " << i;
    }
    // Between two boxes is the background: each copy sits at its own place.
    const std::array<int, 3> gap = At(cam, {0, 0, 0});
    EXPECT_LT(gap[0] + gap[1] + gap[2], 10);
  }
}

// A box above the ground, the sun high behind it: the ground in its shadow
// takes the ambient light only, the ground beside it the full light, and it
// is lit the same with or without the box (no shadow where nothing casts).
TEST_F(WorldView, TheSunsShadowFallsOnTheGroundUnderACasterOnly) {
  const engine::Color white{1, 1, 1, 1};
  AddBox("Ground", {0, -0.5f, 0}, {60, 1, 60}, white);
  engine::GameObject& caster = AddBox("Caster", {0, 2, 0}, {2, 0.5f, 2}, white);
  AddSun({60, 0, 0});  // travels down and toward +z
  engine::Camera& cam = AddCamera({8, 9, -8}, {38, -47, 0});
  // Where the sun's ray through the caster's middle meets the ground.
  const engine::Vector3 down = engine::Euler({60, 0, 0}) * engine::Vector3(0, 0, 1);
  const engine::Vector3 shade = caster.transform().position() + down * (2 / -down.y);
  const engine::Vector3 beside = shade + engine::Vector3(-4.5f, 0, 0);
  const float lit = 255 * std::min(1.0f, 0.3f + (-down.y));  // ambient + the sun's share on a face up
  const float dark = 255 * 0.3f;

  Draw();
  const std::array<int, 3> inShade = At(cam, shade), inSun = At(cam, beside);
  EXPECT_NEAR(inShade[0], dark, 8) << "the shadow takes the ambient light only";
  EXPECT_NEAR(inSun[0], lit, 8) << "the ground beside it has the sun";
  caster.SetActive(false);
  Draw();
  EXPECT_NEAR(At(cam, shade)[0], lit, 8) << "nothing casts: the same ground is lit";
  EXPECT_EQ(renderer.stats().glErrors, 0);
}

}  // namespace
