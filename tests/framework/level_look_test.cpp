// Each GamePlay level's own look: its fog and sky while it is played, and its
// painted ground (scripts/make-grounds) with the road along its route as the
// level stands now, over the ground it is walked on, which the paint leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/fog_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"
#include "engine/scene/scene_manager.h"
#include "framework/game_manager.h"
#include "framework_test.h"

namespace {

constexpr int kGrass = 0, kRoad = 2;

class LevelLook : public frameworktest::FrameworkTest {
 protected:
  void Start(int level) {
    game::GameManager::Instance().CurrentLevel = level;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    w.Frame(1.0f / 60);
  }
  // The levels the scene has, by their objects under "Levels".
  std::vector<int> Levels() {
    std::vector<int> out;
    game::GameManager::Instance().CurrentLevel = 1;
    EXPECT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    EXPECT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    if (engine::GameObject* levels = w.Find("Levels"))
      for (engine::Transform* c : levels->transform().children()) {
        const std::string& name = c->gameObject().name;
        if (name.rfind("Level ", 0) == 0) out.push_back(std::stoi(name.substr(6)));
      }
    return out;
  }
  static engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (engine::Transform* c : root.transform().children())
      if (engine::GameObject* found = Named(c->gameObject(), name)) return found;
    return nullptr;
  }
  // The ground's layer where a point is: the first paint that covers it.
  static int LayerAt(const std::vector<engine::Terrain*>& paint, const engine::Vector3& p) {
    for (engine::Terrain* t : paint)
      if (int i = t->DominantTextureIndex(p); i >= 0) return i;
    return -1;
  }
  engine::World w;
};

TEST_F(LevelLook, EveryLevelBringsItsOwnFogAndSky) {
  const std::vector<int> levels = Levels();
  ASSERT_FALSE(levels.empty());
  std::vector<engine::Color> seen;
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    Start(level);
    engine::GameObject* root = w.FindByPath("Levels/Level " + std::to_string(level));
    ASSERT_NE(root, nullptr);
    const engine::FogSettings* own = root->GetComponent<engine::FogSettings>();
    ASSERT_NE(own, nullptr) << "a level sets its own fog";
    const engine::RenderSettings& s = engine::RenderSettings::Of(w);
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, own->fogColor) << "no other level's fog is left over";
    EXPECT_FLOAT_EQ(s.fogEndDistance, own->fogEndDistance);
    EXPECT_LT(s.fogStartDistance, s.fogEndDistance);
    if (own->setSkyColor) {
      EXPECT_EQ(s.skyColor, own->skyColor);
    }
    for (const engine::Color& c : seen) EXPECT_NE(c, s.fogColor) << "each level looks its own";
    seen.push_back(s.fogColor);
  }
}

TEST_F(LevelLook, TheGroundIsPaintedWithTheRoadAlongTheLevelsRouteAndOnlyDraws) {
  for (int level : Levels()) {
    SCOPED_TRACE("level " + std::to_string(level));
    Start(level);
    engine::GameObject* root = w.FindByPath("Levels/Level " + std::to_string(level));
    ASSERT_NE(root, nullptr);
    engine::GameObject* paintRoot = w.FindByPath("Levels/Level " + std::to_string(level) + "/Ground Paint");
    ASSERT_NE(paintRoot, nullptr) << "run scripts/make-grounds";
    std::vector<engine::Terrain*> paint;
    paintRoot->GetComponentsInChildren(paint);
    ASSERT_FALSE(paint.empty());
    for (engine::Terrain* t : paint) {
      ASSERT_GE(t->layers.size(), 3u) << "grass, dirt and road";
      ASSERT_NE(t->collider(), nullptr);
      EXPECT_FALSE(t->collider()->enabled()) << "the level's own ground stays the one walked on";
    }
    // The route as the level stands: the spawn, then each finish point in turn.
    std::vector<engine::Vector3> route;
    if (engine::GameObject* spawn = Named(*root, "Spawn")) route.push_back(spawn->transform().position());
    for (int k = 1;; ++k) {
      engine::GameObject* f = Named(*root, "Finish " + std::to_string(k));
      if (!f) break;
      route.push_back(f->transform().position());
    }
    ASSERT_FALSE(route.empty());
    for (size_t k = 0; k + 1 < route.size(); ++k)
      for (float u : {0.0f, 0.25f, 0.5f, 0.75f}) {
        const engine::Vector3 p = route[k] + (route[k + 1] - route[k]) * u;
        if (LayerAt(paint, p) < 0) continue;  // off the painted ground (a river, a bank of its own)
        EXPECT_EQ(LayerAt(paint, p), kRoad) << "leg " << k << " at " << u << ": the road follows the route "
                                            << "(run scripts/make-grounds after moving a finish point)";
      }
    // Away from the route the fields are mostly grass.
    int grass = 0, painted = 0;
    for (int i = 0; i < 36; ++i) {
      const float a = static_cast<float>(i) * 0.1745f;
      const engine::Vector3 p = route[0] + engine::Vector3(std::cos(a), 0, std::sin(a)) * 35.0f;
      const int layer = LayerAt(paint, p);
      if (layer < 0) continue;
      ++painted;
      grass += layer == kGrass;
    }
    if (painted > 0) {
      EXPECT_GT(grass * 2, painted) << grass << " of " << painted << " samples 35 m out";
    }
  }
}

}  // namespace
