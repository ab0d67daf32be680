/*
 * Steps a world in frames of 1/60 s and checks when an ad service loads, shows and finishes its
 * ads. The ad times are whole seconds, so they are checked by counting frames: 60 for a load, 120
 * for an interstitial, 180 for a video. Every test but the first builds on Rig, which sets these
 * times and runs one frame. Requests are dropped until Initialize is called, and a rewarded video
 * must be loaded before it can be shown. Many checks read the log, which is shared, so Rig empties
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_service.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(kDt);
}

// A world with a started service: 1 s loads, 3 s videos, 2 s interstitials.
struct Rig {
  // The world owns the service and the pointer only refers to it, so ads must not be used once w
  // is gone.
  World w;
  AdService* ads;
  Rig() {
    ads = w.CreateObject("AdService")->AddComponent<AdService>();
    // The times are set before the first frame, so the service never runs with other ones.
    ads->adLoadTime = 1;
    ads->rewardedVideoLength = 3;
    ads->interstitialLength = 2;
    w.Frame(kDt);
    // Drops the lines logged during start-up, so that the tests find just what they cause
    // themselves.
    Log::Clear();
  }
};

// Two scenes bring a service of their own, with video lengths of 7 and 9, so the length tells
// which of them is in use after the second load.
TEST(AdService, SharedInstanceIsFoundOnFirstUseAndKeptAcrossLoads) {
  testsupport::TempAssets assets;
  assets.Write("scenes/AdsSplash.json", R"({"objects": [
    {"name": "AdService", "components": [{"type": "AdService", "rewardedVideoLength": 7}]},
    {"name": "Logo"}]})");
  assets.Write("scenes/AdsMenu.json", R"({"objects": [
    {"name": "Menu"},
    {"name": "AdService", "components": [{"type": "AdService", "rewardedVideoLength": 9}]}]})");
  assets.Write("scenes/AdsEmpty.json", R"({"objects": [{"name": "Nothing"}]})");
  // The scene files name the component by type, so the types have to be registered before a scene
  // is loaded.
  RegisterEngineTypes();
  {
    World w;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("AdsEmpty"));
    EXPECT_EQ(AdService::Instance(), nullptr);  // no scene has one
  }
  World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("AdsSplash"));
  AdService* first = AdService::Instance();
  ASSERT_NE(first, nullptr);
  // Changes the first service's state: a new copy put in its place would not be initialised.
  first->Initialize(true);
  // The reference turns false when its object is destroyed, which a plain pointer could not show.
  Ref<AdService> kept(first);

  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("AdsMenu"));
  w.Frame(kDt);
  // The logo is gone, so the old scene was really unloaded and the service alone was carried over.
  EXPECT_EQ(w.FindByPath("Logo"), nullptr);
  ASSERT_TRUE(kept);
  EXPECT_EQ(AdService::Instance(), kept.get());
  EXPECT_FLOAT_EQ(AdService::Instance()->rewardedVideoLength, 7);
  EXPECT_TRUE(AdService::Instance()->initialized());
  std::vector<AdService*> all;
  w.FindObjectsOfType<AdService>(all, true);
  EXPECT_EQ(all.size(), 1u);  // the menu's own copy removed itself
  // The script's path reaches the kept one.
  EXPECT_EQ(w.FindByPath("AdService")->GetComponent<AdService>(), kept.get());

  // A scene without a service changes nothing either: the kept one does not depend on the scene
  // that is loaded.
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("AdsEmpty"));
  EXPECT_EQ(AdService::Instance(), kept.get());
}

TEST(AdService, NothingIsShownOrLoadedBeforeInitialisation) {
  Rig r;
  BannerView view;
  r.ads->ShowInterstitial(2);
  r.ads->ShowBanner(0, view);
  r.ads->LoadRewardedVideo(4);
  // This is 2 s, twice the load time, so a load that had been taken after all would be ready by
  // now.
  Frames(r.w, 120);
  r.ads->ShowRewardedVideo(4);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_FALSE(r.ads->bannerShowing(view));
  EXPECT_FALSE(r.ads->IsRewardedVideoAvailable(4));
  EXPECT_FALSE(r.ads->rewardedVideoPlaying());
  for (const char* line : {"Ad service: not initialised, interstitial for placement 2 dropped",
                           "Ad service: not initialised, banner for placement 0 dropped",
                           "Ad service: not initialised, rewarded video load for placement 4 dropped",
                           "Ad service: not initialised, rewarded video for placement 4 dropped"})
    EXPECT_TRUE(Log::Contains(line)) << line;
}

TEST(AdService, RewardedVideoLoadsPlaysAndNotifiesEachSubscriberOnce) {
  Rig r;
  r.ads->Initialize(true);
  int screenA = 0, screenB = 0;
  r.ads->SubscribeRewardedVideoCompleted([&] { ++screenA; });
  // The returned number is what a subscriber later needs to unsubscribe.
  const int b = r.ads->SubscribeRewardedVideoCompleted([&] { ++screenB; });

  r.ads->ShowRewardedVideo(4);  // nothing loaded yet
  EXPECT_FALSE(r.ads->rewardedVideoPlaying());
  r.ads->LoadRewardedVideo(4);
  // 59 frames are about 0.98 s, just short of the 1 s load; the single frame after the checks
  // completes it. Placement 3 was never asked for and stays empty.
  Frames(r.w, 59);
  EXPECT_FALSE(r.ads->IsRewardedVideoAvailable(4));
  EXPECT_FALSE(r.ads->IsRewardedVideoAvailable(3));
  r.w.Frame(kDt);
  EXPECT_TRUE(r.ads->IsRewardedVideoAvailable(4));

  // With the scale at 0 scaled time stands still, so the video can end only if the service counts
  // unscaled time.
  Time::SetTimeScale(0);  // the game is frozen behind the video; the video is not
  r.ads->ShowRewardedVideo(4);
  EXPECT_TRUE(r.ads->rewardedVideoPlaying());
  EXPECT_FALSE(r.ads->IsRewardedVideoAvailable(4));  // used up
  // Leaves while the video is playing: who gets told is decided when it ends, not when it starts.
  r.ads->UnsubscribeRewardedVideoCompleted(b);
  // 179 frames are about 2.98 s of the 3 s video, so nobody has been told yet; the next frame ends
  // it.
  Frames(r.w, 179);
  EXPECT_EQ(screenA, 0);
  r.w.Frame(kDt);
  EXPECT_EQ(screenA, 1);
  EXPECT_EQ(screenB, 0);
  // Five more seconds show that the end is reported once and not on each later frame.
  Frames(r.w, 300);
  EXPECT_EQ(screenA, 1);
  EXPECT_EQ(r.ads->rewardedVideosCompleted(), 1);
}

TEST(AdService, ScriptMessageCompletesThePlayingVideoAtOnce) {
  Rig r;
  r.ads->Initialize(true);
  int paid = 0;
  r.ads->SubscribeRewardedVideoCompleted([&] { ++paid; });
  GameObject& obj = r.ads->gameObject();

  obj.SendMessage("CompleteRewardedVideo");  // nothing playing: nothing paid
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Ad service: CompleteRewardedVideo with no rewarded video playing"));

  r.ads->LoadRewardedVideo(4);
  Frames(r.w, 60);
  r.ads->ShowRewardedVideo(4);
  r.w.Frame(kDt);
  obj.SendMessage("CompleteRewardedVideo");
  // No frame has run since the message, so the subscriber was called from within it.
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(r.ads->rewardedVideoPlaying());
  // Runs past the point where the video would have ended by itself, which must not pay a second
  // time.
  Frames(r.w, 300);
  EXPECT_EQ(paid, 1);
}

TEST(AdService, InterstitialIsShownWhenReadyAndTheNextLoadsAfterIt) {
  Rig r;
  // The message carries the user's consent as a bool. It also sets off the first interstitial
  // load: nothing here asks for one, yet it is ready 60 frames later.
  r.ads->gameObject().SendMessage("Initialize", MessageArg(true));
  EXPECT_TRUE(r.ads->initialized());
  EXPECT_TRUE(r.ads->userConsent());
  r.ads->ShowInterstitial(1);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_TRUE(Log::Contains("Ad service: no interstitial ready for placement 1"));
  Frames(r.w, 60);
  r.ads->ShowInterstitial(1);
  EXPECT_TRUE(r.ads->interstitialShowing());
  EXPECT_EQ(r.ads->interstitialPlacement(), 1);
  // A request made while one is showing is dropped, not queued, so the count stays at 1.
  r.ads->ShowInterstitial(2);  // one at a time
  EXPECT_EQ(r.ads->interstitialsShown(), 1);
  // 120 frames are the full 2 s. The next load starts only now, so another 60 frames have to pass
  // before placement 2 gets its ad.
  Frames(r.w, 120);
  EXPECT_FALSE(r.ads->interstitialShowing());
  r.ads->ShowInterstitial(2);  // the next one is still loading
  EXPECT_EQ(r.ads->interstitialsShown(), 1);
  Frames(r.w, 60);
  r.ads->ShowInterstitial(2);
  EXPECT_EQ(r.ads->interstitialsShown(), 2);
}

TEST(AdService, BannersByViewAndHideAll) {
  Rig r;
  r.ads->Initialize(true);
  BannerView top, bottom;
  EXPECT_NE(top.id(), bottom.id());
  r.ads->ShowBanner(0, top);
  // Showing the same view again adds nothing: three calls for two views leave two banners.
  r.ads->ShowBanner(0, top);
  r.ads->ShowBanner(3, bottom);
  EXPECT_EQ(r.ads->bannersShowing(), 2u);
  EXPECT_EQ(r.ads->bannerPlacement(bottom), 3);
  r.ads->HideBanner(top);
  EXPECT_FALSE(r.ads->bannerShowing(top));
  EXPECT_TRUE(r.ads->bannerShowing(bottom));

  int paid = 0;
  r.ads->SubscribeRewardedVideoCompleted([&] { ++paid; });
  r.ads->LoadRewardedVideo(4);
  Frames(r.w, 60);
  r.ads->ShowInterstitial(1);
  r.ads->ShowRewardedVideo(4);
  r.ads->HideAllAds();
  EXPECT_EQ(r.ads->bannersShowing(), 0u);
  EXPECT_FALSE(r.ads->interstitialShowing());
  EXPECT_FALSE(r.ads->rewardedVideoPlaying());
  // Waits past the 3 s of the video, so a timer still running behind the hidden video would show
  // up as a payment.
  Frames(r.w, 300);
  EXPECT_EQ(paid, 0);  // a video taken off screen was not watched
}

}  // namespace
