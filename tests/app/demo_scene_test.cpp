// The demo scene's beacon: its animator moves through its states on exit
// times, drives its lamp and its sparks' emission rate, and sends its event;
// the sparks fly.
#include <gtest/gtest.h>

#include "app/demo_components.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"

using namespace engine;

TEST(DemoScene, BeaconAnimatesItsLampAndSparks) {
  app::RegisterDemoTypes();  // the runner adds them for the demo scene
  Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  {
    World w;
    ASSERT_TRUE(SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("Demo")) << Log::Lines().back().text;
    GameObject* beacon = w.Find("Beacon");
    ASSERT_NE(beacon, nullptr);
    auto* anim = beacon->GetComponent<Animator>();
    auto* sparks = w.Find("Beacon/Lamp/Sparks")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(anim && sparks);
    EXPECT_TRUE(anim->IsInState("Hover"));
    Transform* lamp = beacon->transform().Find("Lamp");
    for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60);  // 1 s: top of the hover
    EXPECT_NEAR(lamp->localPosition().y, 0.25f, 1e-3f);
    EXPECT_NEAR(sparks->emissionRate, 30, 1e-3f);
    EXPECT_TRUE(Log::Contains("[frame 60, t=1.00] Beacon: Ping received"));
    EXPECT_GT(sparks->particleCount(), 5);
    EXPECT_TRUE(sparks->IsAlive());
    // Two hover loops of game time (the demo slows and pauses time), then the spin.
    int frames = 0;
    while (!anim->IsInState("Spin") && frames < 1200) {
      w.Frame(1.0f / 60);
      ++frames;
    }
    EXPECT_TRUE(anim->IsInState("Spin"));
    EXPECT_GE(w.time().time, 4 - 1e-3);
  }
  Application::SetAssetsPath("assets");
}
