// Every interstitial and banner request goes through Zorn_AdsManager: it is
// suppressed or logged exactly as the ad switches say.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/ad_service.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "frontend/zorn_ads_manager.h"
#include "frontend_test.h"

using engine::Log;
using engine::LogLevel;
using game::Zorn_AdsManager;

namespace {

// The situations under test: no AdService in the world, ads on, and the two switches that silence
// ads, one for the session and one kept in the save record.
enum class Switch { NoService, AdsOn, SessionAd, RemoveAds };

struct AdsCase {
  const char* what;
  Switch state;
  std::vector<std::string> lines;  // what the wrapper said, in order
  // What the service should report afterwards. The "no ad service" case returns before these are
  // compared, so its three values are not read.
  bool interstitial, video, banner;
};

void PrintTo(const AdsCase& c, std::ostream* os) { *os << c.what; }

// One fixture serves both kinds of test. The TEST_F cases below run without a parameter, so they
// must not call GetParam().
class AdRequests : public frontendtest::FrontendTest, public ::testing::WithParamInterface<AdsCase> {};

TEST_P(AdRequests, AreSuppressedOrLoggedAsTheSwitchesSay) {
  const AdsCase& c = GetParam();
  engine::World w;
  engine::AdService* ads = nullptr;
  if (c.state != Switch::NoService) {
    ads = w.CreateObject("AdService")->AddComponent<engine::AdService>();
    // With no load time the ads are ready at once; this test never runs a frame in which a load
    // could progress.
    ads->adLoadTime = 0;
    ads->Initialize(true);
    // Loads the same placement, 4, that RewardedVideo asks for below.
    ads->LoadRewardedVideo(4);
  }
  game::SaveData::Instance = std::make_unique<game::SaveData>();
  game::SaveData::Instance->RemoveAds = c.state == Switch::RemoveAds;
  game::GameManager::Instance().SessionAd = c.state == Switch::SessionAd;
  // Drops the lines logged during set-up, so that only the four wrapper calls are judged.
  Log::Clear();

  Zorn_AdsManager::ShowAdvertisement(2, "Main Menu");
  Zorn_AdsManager::RewardedVideo(4, "Level Selection");
  Zorn_AdsManager::ShowBanner();
  // Noted now because HideBanner runs before the final checks.
  const bool bannerAfterShow = ads && ads->bannerShowing(Zorn_AdsManager::bannerView());
  if (ads) {
    EXPECT_EQ(ads->bannerPlacement(Zorn_AdsManager::bannerView()), c.banner ? 0 : -1);
  }
  Zorn_AdsManager::HideBanner();
  if (ads) {
    EXPECT_FALSE(ads->bannerShowing(Zorn_AdsManager::bannerView()));
  }

  std::vector<std::string> said;
  // Lines that start with "Ad service: " come from the service itself; rfind with position 0 is a
  // prefix test. What is left is the wrapper's own output.
  for (const auto& l : Log::Lines())
    if (l.text.rfind("Ad service: ", 0) != 0) said.push_back(l.text);
  EXPECT_EQ(said, c.lines);
  // `ads` is null in this case, so the test must return before the service checks below.
  if (c.state == Switch::NoService) {
    for (const auto& l : Log::Lines()) EXPECT_EQ(l.level, LogLevel::Warning);
    return;
  }
  EXPECT_EQ(ads->interstitialsShown(), c.interstitial ? 1 : 0);
  // 2 is the sequence passed to ShowAdvertisement; -1 means that no interstitial was shown.
  EXPECT_EQ(ads->interstitialPlacement(), c.interstitial ? 2 : -1);
  EXPECT_EQ(ads->rewardedVideoPlaying(), c.video);
  EXPECT_EQ(bannerAfterShow, c.banner);
}

const std::string kNotFound = "Medley Ads Instance Not Found !";
const std::string kHide = "Hide Banner Called ---------->";

// Without a service each of the four calls gives the same warning, hence kNotFound four times.
INSTANTIATE_TEST_SUITE_P(
    Frontend, AdRequests,
    ::testing::Values(
        AdsCase{"no ad service", Switch::NoService, {kNotFound, kNotFound, kNotFound, kNotFound}, false, false, false},
        AdsCase{"ads on",
                Switch::AdsOn,
                {"Show Ad Called ----------> Sequence ID : 2 | Scene : Main Menu",
                 "Show Ad Called ----------> Sequence ID : 4 | Scene : Level Selection", "Show Banner Called ---------->",
                 kHide},
                true, true, true},
        // Switched off: no word, no request; hiding the banner ignores the switches.
        AdsCase{"ad-free session", Switch::SessionAd, {kHide}, false, false, false},
        AdsCase{"ads removed", Switch::RemoveAds, {kHide}, false, false, false}));

// First tries the call with no service, which must only warn, then with a banner and an
// interstitial both up.
TEST_F(AdRequests, RemoveAdvertisementsHidesEverythingAndSaysNothing) {
  engine::World w;
  Zorn_AdsManager::RemoveAdvertisements();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Medley Ads Instance Not Found !"));

  auto* ads = w.CreateObject("AdService")->AddComponent<engine::AdService>();
  ads->adLoadTime = 0;
  ads->Initialize(true);
  game::SaveData::Instance = std::make_unique<game::SaveData>();
  Zorn_AdsManager::ShowBanner();
  Zorn_AdsManager::ShowAdvertisement(1, "Game Play - Level : 3");
  // Without this check the later "not showing" result would also hold if the interstitial had
  // never opened.
  ASSERT_TRUE(ads->interstitialShowing());
  Log::Clear();
  Zorn_AdsManager::RemoveAdvertisements();
  EXPECT_EQ(ads->bannersShowing(), 0u);
  EXPECT_FALSE(ads->interstitialShowing());
  // After the clear, only the service may have written; a line from the wrapper fails here and is
  // printed.
  for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.rfind("Ad service: ", 0), 0u) << l.text;
}

TEST_F(AdRequests, TheBannerViewIsOneHandleForTheProcess) {
  EXPECT_EQ(&Zorn_AdsManager::bannerView(), &Zorn_AdsManager::bannerView());
  EXPECT_EQ(Zorn_AdsManager::bannerView().id(), Zorn_AdsManager::bannerView().id());
}

}  // namespace
