/*
 * Passes ad requests to the shared ad service through static methods that keep one banner view
 * between them. Each request gets the service from Service() and must stop on null. The show
 * requests check the switches only after that, so a missing service is logged even while ads are
 * off.
 */
#include "frontend/zorn_ads_manager.h"

#include "engine/core/log.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"

namespace game {

engine::BannerView& Zorn_AdsManager::bannerView() {
  static engine::BannerView view;
  return view;
}

engine::AdService* Zorn_AdsManager::Service() {
  // Called only for its side effect: the view is constructed on first use, even when there is no
  // service.
  bannerView();
  engine::AdService* s = engine::AdService::Instance();
  if (!s) engine::Log::Warning("Medley Ads Instance Not Found !");
  return s;
}

bool Zorn_AdsManager::AdsSwitchedOff() {
  // The save may not exist yet; until it does, the session switch alone decides.
  return GameManager::Instance().SessionAd || (SaveData::Instance && SaveData::Instance->RemoveAds);
}

namespace {
void LogRequest(int sequenceID, const std::string& sceneName) {
  engine::Log::Info("Show Ad Called ----------> Sequence ID : " + std::to_string(sequenceID) +
                    " | Scene : " + sceneName);
}
}  // namespace

void Zorn_AdsManager::ShowAdvertisement(int sequenceID, const std::string& SceneName) {
  engine::AdService* s = Service();
  if (!s || AdsSwitchedOff()) return;
  LogRequest(sequenceID, SceneName);
  s->ShowInterstitial(sequenceID);
}

void Zorn_AdsManager::RewardedVideo(int sequenceID, const std::string& SceneName) {
  engine::AdService* s = Service();
  if (!s || AdsSwitchedOff()) return;
  LogRequest(sequenceID, SceneName);
  s->ShowRewardedVideo(sequenceID);
}

void Zorn_AdsManager::ShowBanner() {
  engine::AdService* s = Service();
  if (!s || AdsSwitchedOff()) return;
  engine::Log::Info("Show Banner Called ---------->");
  s->ShowBanner(0, bannerView());
}

void Zorn_AdsManager::HideBanner() {
  engine::AdService* s = Service();
  if (!s) return;
  engine::Log::Info("Hide Banner Called ---------->");
  s->HideBanner(bannerView());
}

// Sets neither switch itself, so AdsSwitchedOff() gives the same answer after this call as before.
void Zorn_AdsManager::RemoveAdvertisements() {
  engine::AdService* s = Service();
  if (!s) return;
  s->HideBanner(bannerView());
  s->HideAllAds();
}

}  // namespace game
