#pragma once
// The one way the game asks for interstitials and banners (and, unused by
// the screens, a rewarded video with the same checks). Every request first
// needs the ad service's shared instance ("Medley Ads Instance Not Found !"
// otherwise), then is dropped without a word while ads are switched off for
// the run (GameManager.SessionAd) or for good (SaveData.RemoveAds), and is
// logged before it goes to the service. Hiding the banner ignores the
// switches.
#include <string>

#include "engine/services/ad_service.h"

namespace game {

class Zorn_AdsManager {
 public:
  Zorn_AdsManager() = delete;

  // The banner view handle, made the first time the wrapper is used.
  static engine::BannerView& bannerView();

  static void ShowAdvertisement(int sequenceID, const std::string& SceneName);
  static void RewardedVideo(int sequenceID, const std::string& SceneName);
  static void ShowBanner();
  static void HideBanner();
  static void RemoveAdvertisements();

 private:
  // The service, or null after logging that it is missing.
  static engine::AdService* Service();
  static bool AdsSwitchedOff();
};

}  // namespace game
