#include <nlohmann/json.hpp>

#include "screen_test.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_hits.h"
#include "engine/core/trace.h"
#include "framework/zorn_save_load.h"
#include "support/trace_reader.h"

namespace frontendtest {

void ScreenTest::SetUp() {
  FrontendTest::SetUp();
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  engine::Application::SetPlatform("Linux");
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
}

void ScreenTest::TearDown() {
  // Platform and assets path are process-wide, so they would otherwise carry over into later
  // tests.
  engine::Application::SetPlatform("Linux");
  engine::Application::SetAssetsPath("assets");
  FrontendTest::TearDown();
}

void ScreenTest::Open(const std::string& scene) {
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(scene)) << (engine::Log::Lines().empty() ? "" : engine::Log::Lines().back().text);
  w.Frame(1.0f / 60);
}

void ScreenTest::Run(double seconds, float dt) {
  // Unscaled time keeps the loop ending even when the game is paused. The tiny slack stops
  // rounding in the summed frame times from adding an extra frame.
  const double end = w.time().unscaledTime + seconds - 1e-9;
  while (w.time().unscaledTime < end) w.Frame(dt);
}

bool ScreenTest::RunUntilScene(const std::string& scene, double seconds) {
  // If the scene is already active no frame runs, and if it never comes the time limit ends the
  // wait with false.
  const double end = w.time().unscaledTime + seconds;
  while (Scene() != scene && w.time().unscaledTime < end) w.Frame(1.0f / 60);
  return Scene() == scene;
}

const std::string& ScreenTest::Scene() { return engine::SceneManager::Of(w).activeSceneName(); }

engine::GameObject* ScreenTest::At(const std::string& path) const { return w.FindByPath(path); }

bool ScreenTest::Active(const std::string& path) const {
  engine::GameObject* o = At(path);
  EXPECT_TRUE(o) << "no object " << path;
  return o && o->activeInHierarchy();
}

bool ScreenTest::Interactable(const std::string& path) const {
  auto* b = Get<engine::Button>(path);
  EXPECT_TRUE(b) << "no button " << path;
  return b && b->interactable;
}

std::string ScreenTest::TextAt(const std::string& path) const {
  auto* t = Get<engine::Text>(path);
  EXPECT_TRUE(t) << "no text " << path;
  return t ? t->text : "";
}

float ScreenTest::FillAt(const std::string& path) const {
  auto* i = Get<engine::Image>(path);
  EXPECT_TRUE(i) << "no image " << path;
  // A missing image gives -1, which cannot pass for an empty bar.
  return i ? i->fillAmount() : -1;
}

bool ScreenTest::Click(const std::string& path) {
  auto* b = Get<engine::Button>(path);
  EXPECT_TRUE(b) << "no button " << path;
  if (!b) return false;
  // A button made by a test on no canvas has no place on the screen to tap.
  if (!engine::CanvasOf(b->gameObject())) return b->Click();
  // A finger in the middle of the button: whatever lies on top there takes it.
  const engine::Vector2 screen{static_cast<float>(engine::Application::screenWidth()),
                               static_cast<float>(engine::Application::screenHeight())};
  const engine::Rect r = engine::ScreenRectOf(b->gameObject(), screen);
  const engine::Vector2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  std::vector<engine::Canvas*> canvases;
  std::vector<engine::TouchHit> hits;
  engine::CollectTouchHits(w, screen, canvases, hits);
  const engine::TouchHit* top = engine::TopTouchHit(hits, middle);
  if (!top || top->widget.get() != b) {
    lastCover_ = top && top->widget ? top->widget->gameObject().Path() : "nothing";
    return false;
  }
  lastCover_.clear();
  return b->Click();
}

engine::AdService& ScreenTest::Ads() {
  if (!ads_) {
    engine::GameObject* o = w.CreateObject("AdService");
    ads_ = o->AddComponent<engine::AdService>();
    ads_->adLoadTime = 0;
    ads_->Initialize(true);
    EXPECT_EQ(engine::AdService::Instance(), ads_);  // kept from here on
  }
  return *ads_;
}

void ScreenTest::WatchRewardedVideo() {
  engine::AdService& ads = Ads();
  if (!ads.IsRewardedVideoAvailable(4)) {
    ads.LoadRewardedVideo(4);
    // With no load time, one frame is enough for the video to become available.
    w.Frame(1.0f / 60);
  }
  ads.ShowRewardedVideo(4);
  ASSERT_TRUE(ads.rewardedVideoPlaying());
  ads.CompleteRewardedVideo();
}

void ScreenTest::StartTrace() {
  std::string why;
  ASSERT_TRUE(engine::trace::Open((dataDir / "trace.jsonl").string(), &why)) << why;
}

std::vector<nlohmann::json> ScreenTest::TraceLines() {
  // The trace must be closed before it is read, so later events are not recorded.
  engine::trace::Close();
  return testsupport::ReadTrace(dataDir / "trace.jsonl");
}

void ScreenTest::WriteSave(const game::SaveData& record) const {
  game::SaveData::Instance = std::make_unique<game::SaveData>(record);
  // Saving through the game's own code gives the file the form the screens expect.
  game::Zorn_SaveLoad::SaveProgress();
  game::SaveData::Instance.reset();  // the screens load it as a new run does
}

}  // namespace frontendtest
