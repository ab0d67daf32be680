// Scene-wide rendering state: lights, fog and ambient settings, terrains.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"
#include "engine/scene/scene_manager.h"
#include "support/log_text.h"
#include "support/temp_assets.h"
#include "support/trace.h"

using namespace engine;

namespace {


// Loads small JSON scenes and checks the state that holds for a scene as a whole: which
// directional light is picked, what the render settings contain after each load, and what a
// terrain answers about its layers and heights. A test writes its files with Scene and then calls
// Load, which reads the build order first and gives up if that fails. Parsing of bad settings and
// the fog curves are checked on RenderSettings values directly, with no world. The terrain tests
// work on a Terrain and a TerrainCollider that sit on the same object and share one set of
// heights.
class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both names are listed for every test although several write only A, so a listed scene needs
    // no file until it is loaded.
    assets.Write("scenes/build_order.json", R"({"scenes": ["A", "B"]})");
  }
  // `settings` and `objects` are pasted in as raw JSON, so they must be a complete object and a
  // complete list.
  void Scene(const std::string& name, const std::string& settings, const std::string& objects = "[]") {
    assets.Write("scenes/" + name + ".json", R"({"settings": )" + settings + R"(, "objects": )" + objects + "}");
  }
  bool Load(const std::string& name) { return engine::SceneManager::Of(w).LoadBuildOrder() && engine::SceneManager::Of(w).LoadSceneNow(name); }
  testsupport::TempAssets assets;
  World w;
};

TEST_F(RenderScene, FirstActiveDirectionalLightSkipsInactiveObjectsAndOtherKinds) {
  Scene("A", "{}", R"([
      {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point"}]},
      {"name": "Old Sun", "active": false, "components": [{"type": "Light"}]},
      {"name": "Group", "children": [{"name": "Sun", "components": [{"type": "Light", "enabled": false, "color": [1, 0.9, 0.8]}]}]},
      {"name": "Moon", "components": [{"type": "Light"}]}])");
  ASSERT_TRUE(Load("A"));
  // Lamp is a point light and Old Sun is inactive, which leaves Sun and Moon. Sun wins although it
  // is a child and Moon a root, so the order in the scene decides, not the depth. Lights that give
  // no lightType count as directional.
  Light* sun = Light::FirstActiveDirectional(w);
  ASSERT_TRUE(sun);
  EXPECT_EQ(sun->gameObject().name, "Sun") << "a disabled light on an active object still counts";
  EXPECT_EQ(sun->color, (Color{1, 0.9f, 0.8f, 1}));
  // Only the parent is switched off; Sun's own flag is untouched, yet it no longer counts.
  w.Find("Group")->SetActive(false);
  EXPECT_EQ(Light::FirstActiveDirectional(w)->gameObject().name, "Moon");
  w.Find("Moon")->SetActive(false);
  EXPECT_EQ(Light::FirstActiveDirectional(w), nullptr);
}

TEST_F(RenderScene, SettingsComeFromTheSceneAndAreResetOnEachLoad) {
  Scene("A", R"({"render": {"fog": true, "fogColor": [0.1, 0.2, 0.3], "fogMode": "Linear", "fogStartDistance": 5,
                            "fogEndDistance": 50, "ambientLight": [0.4, 0.4, 0.5, 1], "skyColor": [0.6, 0.7, 0.8]}})");
  Scene("B", "{}");
  ASSERT_TRUE(Load("A"));
  RenderSettings& s = RenderSettings::Of(w);
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogMode, FogMode::Linear);
  EXPECT_EQ(s.fogColor, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(s.fogEndDistance, 50);
  EXPECT_EQ(s.ambientLight, (Color{0.4f, 0.4f, 0.5f, 1}));
  EXPECT_EQ(s.skyColor, (Color{0.6f, 0.7f, 0.8f, 1}));
  // The game changes them during play (under water, say)...
  s.fogColor = Color::Black();
  // Scene A never sets the density, so this value disappears only if the next load resets every
  // setting and not just those named in a file.
  s.fogDensity = 0.15f;
  // ...and the next load starts again from that scene's file.
  engine::SceneManager::Of(w).LoadScene("B");
  // LoadScene, unlike LoadSceneNow, is followed by a frame before its result is read.
  testsupport::Frames(w, 1);
  // Scene B has empty settings, so a default-constructed object is what the load should leave
  // behind.
  const RenderSettings defaults;
  EXPECT_EQ(RenderSettings::Of(w).fog, defaults.fog);
  EXPECT_EQ(RenderSettings::Of(w).fogColor, defaults.fogColor);
  EXPECT_EQ(RenderSettings::Of(w).fogDensity, defaults.fogDensity);
  engine::SceneManager::Of(w).LoadScene("A");
  testsupport::Frames(w, 1);
  EXPECT_EQ(RenderSettings::Of(w).fogColor, (Color{0.1f, 0.2f, 0.3f, 1}));
}

// `key` is matched as raw text straight after `settings "`. That is why the last two rows carry a
// closing quote and part of the message itself.
struct BadSettingCase {
  const char* json;
  const char* key;
};
class BadRenderSettings : public ::testing::TestWithParam<BadSettingCase> {};

TEST_P(BadRenderSettings, AreLoggedWithFileAndKeyAndTheDefaultIsKept) {
  // No such file is written; the name is passed only so that the messages can quote it.
  const RenderSettings s = RenderSettings::FromSceneSettings(nlohmann::json::parse(GetParam().json), "scenes/X.json");
  const RenderSettings defaults;
  EXPECT_EQ(s.fog, defaults.fog);
  EXPECT_EQ(s.fogMode, defaults.fogMode);
  EXPECT_EQ(s.fogColor, defaults.fogColor);
  EXPECT_EQ(s.fogDensity, defaults.fogDensity);
  // Exactly one line per bad setting, so the same fault reported twice fails as well.
  EXPECT_EQ(1u, testsupport::LogMentions(std::string("\"scenes/X.json\": settings \"") + GetParam().key)) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(Render, BadRenderSettings,
                         ::testing::Values(BadSettingCase{R"({"render": {"fog": 1}})", "render.fog"},
                                           BadSettingCase{R"({"render": {"fogMode": "Thick"}})", "render.fogMode"},
                                           BadSettingCase{R"({"render": {"fogColor": [1, 0]}})", "render.fogColor"},
                                           BadSettingCase{R"({"render": {"fogDensity": -1}})", "render.fogDensity"},
                                           BadSettingCase{R"({"render": {"fogg": true}})", "render\" has an unknown key"},
                                           BadSettingCase{R"({"render": [1]})", "render\" must be an object"}));

// Parts of a scene switched on one at a time (the levels) bring their own fog
// and sky; the scene's come back when the part goes, unless someone changed
// the fog meanwhile (the view under water, a new scene).
TEST_F(RenderScene, FogSettingsTakeOverWhileActiveAndGiveBackWhatTheyReplaced) {
  Scene("A", R"({"render": {"fog": true, "fogMode": "Linear", "fogColor": [0.6, 0.7, 0.8], "fogStartDistance": 25,
                            "fogEndDistance": 170, "skyColor": [0.5, 0.6, 0.9]}})",
        R"([
      {"name": "Dusk", "active": false, "components": [{"type": "FogSettings", "fogColor": [0.8, 0.6, 0.5],
        "fogStartDistance": 10, "fogEndDistance": 90, "setSkyColor": true, "skyColor": [0.4, 0.4, 0.6]}]},
      {"name": "Haze", "active": false, "components": [{"type": "FogSettings", "fogMode": "Exponential",
        "fogColor": [0.7, 0.7, 0.7], "fogDensity": 0.03}]},
      {"name": "Clear", "active": false, "components": [{"type": "FogSettings", "fog": false}]}])");
  Scene("B", R"({"render": {"fog": false, "skyColor": [0.1, 0.2, 0.3]}})");
  ASSERT_TRUE(Load("A"));
  const RenderSettings scene = RenderSettings::Of(w);
  struct Case {
    const char* object;
    bool fog;
    FogMode mode;
    Color fogColor, sky;
    float start, end, density;
  };
  const Case cases[] = {
      {"Dusk", true, FogMode::Linear, {0.8f, 0.6f, 0.5f, 1}, {0.4f, 0.4f, 0.6f, 1}, 10, 90, 0.01f},
      {"Haze", true, FogMode::Exponential, {0.7f, 0.7f, 0.7f, 1}, scene.skyColor, 25, 170, 0.03f},
      {"Clear", false, FogMode::Linear, scene.fogColor, scene.skyColor, 25, 170, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    w.FindByPath(c.object)->SetActive(true);
    const RenderSettings& s = RenderSettings::Of(w);
    EXPECT_EQ(s.fog, c.fog);
    EXPECT_EQ(s.fogMode, c.mode);
    if (c.fog) {
      EXPECT_EQ(s.fogColor, c.fogColor);
    }
    EXPECT_EQ(s.skyColor, c.sky) << "the sky changes only when asked";
    EXPECT_FLOAT_EQ(s.fogStartDistance, c.start);
    EXPECT_FLOAT_EQ(s.fogEndDistance, c.end);
    EXPECT_FLOAT_EQ(s.fogDensity, c.density);
    w.FindByPath(c.object)->SetActive(false);
    EXPECT_EQ(s.fog, scene.fog);
    EXPECT_EQ(s.fogMode, scene.fogMode);
    EXPECT_EQ(s.fogColor, scene.fogColor);
    EXPECT_EQ(s.skyColor, scene.skyColor);
    EXPECT_FLOAT_EQ(s.fogEndDistance, scene.fogEndDistance);
  }

  // Changed by someone else while active: theirs stands when the part goes.
  w.FindByPath("Dusk")->SetActive(true);
  RenderSettings::Of(w).fogColor = Color{0.1f, 0.3f, 0.4f, 1};
  w.FindByPath("Dusk")->SetActive(false);
  EXPECT_EQ(RenderSettings::Of(w).fogColor, (Color{0.1f, 0.3f, 0.4f, 1}));

  // A scene loaded over an active part keeps the new scene's look.
  w.FindByPath("Dusk")->SetActive(true);
  ASSERT_TRUE(Load("B"));
  EXPECT_FALSE(RenderSettings::Of(w).fog);
  EXPECT_EQ(RenderSettings::Of(w).skyColor, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(FogAmount, FollowsItsMode) {
  RenderSettings s;
  // With fog off the amount is 0 whatever the distance.
  EXPECT_EQ(s.FogAmount(100), 0) << "fog off";
  s.fog = true;
  s.fogMode = FogMode::Linear;
  // Linear fog runs from 0 at the start distance to 1 at the end and is clamped outside: at 20 it
  // is (20 - 10) / (30 - 10) = 0.5, at 5 it is 0 and at 40 it is 1.
  s.fogStartDistance = 10;
  s.fogEndDistance = 30;
  struct Case {
    FogMode mode;
    float distance, amount;
  } cases[] = {
      {FogMode::Linear, 5, 0},  {FogMode::Linear, 20, 0.5f}, {FogMode::Linear, 40, 1},
      {FogMode::Exponential, 10, 1 - std::exp(-0.5f)},  {FogMode::ExponentialSquared, 10, 1 - std::exp(-0.25f)},
  };
  // At distance 10 the product of density and distance is 0.5. The exponential mode uses it as it
  // is, giving about 0.39; the squared mode uses 0.25, giving about 0.22.
  s.fogDensity = 0.05f;
  for (const Case& c : cases) {
    s.fogMode = c.mode;
    EXPECT_NEAR(s.FogAmount(c.distance), c.amount, 1e-5) << static_cast<int>(c.mode) << " at " << c.distance;
  }
}

// A 3 x 3 terrain 20 x 20 m with two layers: grass everywhere except the
// far corner (x, z high), which is mostly dirt.
constexpr const char* kTerrain = R"([{"name": "Ground", "transform": {"position": [100, 0, 0]}, "components": [
    {"type": "TerrainCollider", "resolution": 3, "size": [20, 10, 20], "heights": [0, 0, 0, 0, 0.5, 0, 0, 0, 0]},
    {"type": "Terrain", "layers": [{"color": [0.2, 0.6, 0.2]}, {"color": [0.5, 0.4, 0.3], "tileSize": [4, 4]}],
     "alphamapResolution": 2, "alphamaps": [1, 0,  1, 0,  1, 0,  0.3, 0.7]}]},
    {"name": "Crate", "components": [{"type": "BoxCollider"}]}])";

TEST_F(RenderScene, TerrainDominantTextureAtAPoint) {
  Scene("A", "{}", kTerrain);
  ASSERT_TRUE(Load("A"));
  // Takes no world, unlike the light lookup.
  Terrain* t = Terrain::activeTerrain();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->gameObject().name, "Ground");
  struct Case {
    Vector3 point;
    int index;
  } cases[] = {
      {{101, 5, 1}, 0}, {{119, 0, 19}, 1}, {{111, 0, 11}, 1}, {{109, 0, 9}, 0},  // nearest sample wins
      {{99, 0, 5}, -1}, {{105, 0, 21}, -1},                                    // off the terrain
  };
  // Points are in world space and the ground starts at x = 100. Across 20 m with two weight
  // samples a side, local 11 is 0.55 of the way and rounds to sample 1, while local 9 is 0.45 and
  // rounds to sample 0. Height plays no part, and a point outside the square gives -1.
  for (const Case& c : cases) EXPECT_EQ(t->DominantTextureIndex(c.point), c.index) << c.point.x << "," << c.point.z;
  EXPECT_TRUE(t->IsTerrainCollider(t->collider()));
  EXPECT_FALSE(t->IsTerrainCollider(w.Find("Crate")->GetComponent<BoxCollider>()));
  // Null is a valid argument and simply is not the terrain's collider.
  EXPECT_FALSE(t->IsTerrainCollider(nullptr));
  w.Find("Ground")->SetActive(false);
  EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

TEST_F(RenderScene, TerrainHeightsStayInStepWithTheCollider) {
  Scene("A", "{}", kTerrain);
  ASSERT_TRUE(Load("A"));
  Terrain* t = Terrain::activeTerrain();
  TerrainCollider* c = t->collider();
  float h = -1;
  // Stored heights are fractions of the terrain's height of 10. Samples lie 10 m apart, so this
  // point falls on the middle one: 0.5 x 10 = 5. Starting h at -1 shows that the call really wrote
  // it.
  ASSERT_TRUE(t->SampleHeight({110, 0, 10}, h));
  EXPECT_NEAR(h, 5, 1e-4);
  float block[4] = {};
  // Arguments are the first column and row, then width and height. Sample (1, 1) of the 3 x 3 grid
  // is therefore the first value returned.
  t->GetHeights(1, 1, 2, 2, block);
  EXPECT_EQ(block[0], 0.5f);
  const float raise[2] = {1, 1};
  const uint64_t v0 = c->heightsVersion();
  // Writes two samples in one row, heights[0] and heights[1]. The second lies at local (10, 0),
  // where the collider is asked next.
  t->SetHeights(0, 0, 2, 1, raise);
  EXPECT_GT(c->heightsVersion(), v0);
  EXPECT_EQ(c->heights[1], 1);
  ASSERT_TRUE(c->SampleHeight({110, 0, 0}, h));
  EXPECT_NEAR(h, 10, 1e-4) << "the collider walks on what the terrain wrote";
  // Writing back an empty block (after the world moved) still counts as a change.
  const uint64_t v1 = c->heightsVersion();
  t->GetHeights(0, 0, 0, 0, block);
  t->SetHeights(0, 0, 0, 0, block);
  EXPECT_GT(c->heightsVersion(), v1);
  // Blocks hanging off the edge write only the part on the terrain.
  const float edge[4] = {0.25f, 0.25f, 0.25f, 0.25f};
  // Of the four samples only (2, 2) is inside the grid, at index 2 x 3 + 2 = 8; the other three
  // are dropped.
  t->SetHeights(2, 2, 2, 2, edge);
  EXPECT_EQ(c->heights[8], 0.25f);
}

TEST_F(RenderScene, TerrainWithBadWeightsSaysSoAndUsesItsFirstLayer) {
  Scene("A", "{}", R"([{"name": "Ground", "components": [
      {"type": "TerrainCollider", "resolution": 2, "size": [10, 1, 10], "heights": [0, 0, 0, 0]},
      {"type": "Terrain", "layers": [{}, {}], "alphamapResolution": 2, "alphamaps": [0, 1, 0]}]},
      {"name": "Bare", "components": [{"type": "Terrain", "layers": [{}]}]}])");
  ASSERT_TRUE(Load("A"));
  // Two by two samples with two layers each need 8 weights. The wrong count is logged but does not
  // fail the load.
  EXPECT_EQ(1u, testsupport::LogMentions("Terrain on \"Ground\": \"alphamaps\" has 3 weights, expected 2 x 2 x 2 layers"));
  EXPECT_EQ(1u, testsupport::LogMentions("Terrain on \"Bare\" has no TerrainCollider"));
  Terrain* t = w.Find("Ground")->GetComponent<Terrain>();
  EXPECT_EQ(t->DominantTextureIndex({5, 0, 5}), 0);
  // Without a collider there is no area to look up, so even the first layer is not returned.
  EXPECT_EQ(w.Find("Bare")->GetComponent<Terrain>()->DominantTextureIndex({0, 0, 0}), -1);
}

}  // namespace
