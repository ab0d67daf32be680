// The shipped scenes' navigation meshes come with the assets and match
// the scenes as they are: a first launch builds none of them. A scene
// whose geometry or navigation settings changed needs scripts/make-navmeshes.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/navigation/nav_cache.h"
#include "engine/navigation/navigation_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "support/trace.h"

TEST(ShippedNavMeshes, EveryShippedSceneWithAgentsLoadsItsMeshFromTheAssets) {
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  engine::Application::SetDataPath(testsupport::UniqueTempPath("zorn-shipped-navmesh"));
  for (const char* scene : {"GamePlay", "Skirmish", "PatrolTest", "DuelTest", "SpawnerTest"}) {
    engine::World w;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(scene)) << scene;
    for (int i = 0; i < 2; ++i) w.Frame(1.0f / 60);
    engine::NavigationWorld* nav = engine::NavigationWorld::Find(w);
    ASSERT_NE(nav, nullptr) << scene;
    ASSERT_NE(nav->mesh(), nullptr) << scene;
    EXPECT_EQ(nav->stats().source, engine::NavMeshStats::Source::Shipped)
        << scene << ": run scripts/make-navmeshes after changing the scene";
  }
  engine::Application::SetAssetsPath("assets");
}

TEST(ShippedNavMeshes, EachGameplayLevelLoadsItsOwnMeshFromTheAssets) {
  // Each level switches on its own ground and buildings: a mesh apiece.
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  engine::Application::SetDataPath(testsupport::UniqueTempPath("zorn-shipped-level-navmesh"));
  for (int level = 1; level <= 6; ++level) {
    game::GameManager::Instance().CurrentLevel = level;
    engine::NavMeshCache::ForgetAll();  // levels alike share a mesh in memory
    engine::World w;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay")) << level;
    for (int i = 0; i < 2; ++i) w.Frame(1.0f / 60);
    engine::NavigationWorld* nav = engine::NavigationWorld::Find(w);
    ASSERT_NE(nav, nullptr) << level;
    ASSERT_NE(nav->mesh(), nullptr) << level;
    EXPECT_EQ(nav->stats().source, engine::NavMeshStats::Source::Shipped)
        << "level " << level << ": run scripts/make-navmeshes after changing the level";
  }
  engine::Application::SetAssetsPath("assets");
}
