#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/screen_fader.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(kDt);
}

TEST(ScreenFader, FadesQueueInOrderAndSurviveASceneLoad) {
  testsupport::TempAssets assets;
  assets.Write("scenes/FadeMenu.json", R"({"objects": [{"name": "Menu"}]})");
  assets.Write("scenes/FadeLevels.json", R"({"objects": [{"name": "Levels"}]})");
  RegisterEngineTypes();
  World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("FadeMenu"));
  w.Frame(kDt);

  // The menu's scene change: cover over 1 s, wait 2 s, load, uncover over 1 s.
  ScreenFader& fader = ScreenFader::Instance();
  EXPECT_EQ(&ScreenFader::Instance(), &fader);
  EXPECT_FLOAT_EQ(fader.alpha(), 0);
  fader.FadeIn(1);
  Frames(w, 30);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-4);
  Frames(w, 30);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);
  Frames(w, 120);
  engine::SceneManager::Of(w).LoadScene("FadeLevels");
  fader.FadeOut(1);
  w.Frame(kDt);  // the load happens at the end of this frame
  ASSERT_NE(w.FindByPath("Levels"), nullptr);
  EXPECT_EQ(&ScreenFader::Instance(), &fader);
  Time::SetTimeScale(0);  // fades run on real time
  Frames(w, 29);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-4);
  Frames(w, 30);
  EXPECT_FLOAT_EQ(fader.alpha(), 0);
  EXPECT_FALSE(fader.fading());
}

TEST(ScreenFader, ALaterFadeWaitsForTheOneBefore) {
  World w;
  w.Frame(kDt);
  ScreenFader& fader = ScreenFader::Instance();
  fader.FadeIn(1);
  fader.FadeOut(0.5f);
  fader.FadeIn(0);
  EXPECT_EQ(fader.queuedFades(), 3u);
  Frames(w, 60);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);  // the fade in has just ended
  Frames(w, 15);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-4);
  Frames(w, 15);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);  // the out ended and the instant in followed
  w.Frame(kDt);
  EXPECT_EQ(fader.queuedFades(), 0u);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);
}

}  // namespace
