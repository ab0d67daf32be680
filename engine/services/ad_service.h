#pragma once
// The ad mediation service, simulated: a platform service of our own that
// behaves like the real thing as far as the game can tell, with its state on
// show for tests, scripts and (later) the window's overlay.
//
// One instance per process: Instance() finds the AdService component among
// the loaded scene objects on first use, marks its object to survive scene
// loads and keeps it. A scene may carry its own "AdService" object so it can
// run on its own; when one is already kept, the newcomer removes itself.
// Instance() is null when no scene has one.
//
// Behaviour (all times are real seconds, so ads run at time scale 0):
// - Nothing is shown or loaded before Initialize; such requests are logged
//   and dropped.
// - Initialize starts loading an interstitial; it is ready `adLoadTime` later.
//   A shown interstitial stays up `interstitialLength` seconds, then the next
//   one starts loading.
// - A banner shows in its view until that view is hidden or all ads are.
// - LoadRewardedVideo(p) makes a video for placement p available `adLoadTime`
//   later. ShowRewardedVideo(p) plays an available one (using it up); after
//   `rewardedVideoLength` seconds, or at once on CompleteRewardedVideo, every
//   subscribed handler runs once, from the service's per-frame update or the
//   message itself, on the main thread.
// - HideAllAds removes the interstitial, every banner and a playing rewarded
//   video (which then does not count as watched).
//
// Scene messages: "Initialize" (bool consent) and "CompleteRewardedVideo"
// (scripts: `at T send AdService CompleteRewardedVideo`).
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

// A banner slot on screen. Every view made is a new slot; copies name the same one.
class BannerView {
 public:
  BannerView();
  int id() const { return id_; }
  bool operator==(const BannerView&) const = default;

 private:
  int id_;
};

class AdService : public Component {
 public:
  static constexpr const char* kTypeName = "AdService";
  static void Reflect(TypeBuilder<AdService>& t);

  float adLoadTime = 2;
  float rewardedVideoLength = 15;
  float interstitialLength = 5;

  static AdService* Instance();

  // ---- the operations the game calls ----
  void Initialize(bool userConsent);
  void ShowInterstitial(int placement);
  void ShowRewardedVideo(int placement);
  void ShowBanner(int placement, const BannerView& view);
  void HideBanner(const BannerView& view);
  void HideAllAds();
  bool IsRewardedVideoAvailable(int placement) const;
  void LoadRewardedVideo(int placement);
  // Returns an id for unsubscribing.
  int SubscribeRewardedVideoCompleted(std::function<void()> handler);
  void UnsubscribeRewardedVideoCompleted(int id);

  // Script hook: the rewarded video on screen counts as watched at once.
  void CompleteRewardedVideo();

  // ---- what is on show ----
  bool initialized() const { return initialized_; }
  bool userConsent() const { return consent_; }
  bool interstitialShowing() const;
  int interstitialPlacement() const { return interstitialPlacement_; }
  int interstitialsShown() const { return interstitialsShown_; }
  bool bannerShowing(const BannerView& view) const;
  // Placement shown in `view`, or -1.
  int bannerPlacement(const BannerView& view) const;
  size_t bannersShowing() const { return banners_.size(); }
  bool rewardedVideoPlaying() const { return videoPlaying_; }
  int rewardedVideoPlacement() const { return videoPlacement_; }
  int rewardedVideosCompleted() const { return videosCompleted_; }
  size_t completionSubscribers() const { return completed_.listenerCount(); }

  void Awake() override;
  void Update() override;

 private:
  struct Banner {
    int view;
    int placement;
  };
  struct VideoSlot {
    int placement;
    double readyAt;
  };
  double Now() const;
  bool Refuse(const char* op, const char* what, int placement) const;
  VideoSlot* SlotFor(int placement);
  const VideoSlot* SlotFor(int placement) const;
  void FinishVideo();

  bool initialized_ = false;
  bool consent_ = false;
  // Ready from interstitialReadyAt_ on; on screen until interstitialEndsAt_.
  double interstitialReadyAt_ = 0;
  double interstitialEndsAt_ = 0;
  bool interstitialLoaded_ = false;
  int interstitialPlacement_ = -1;
  int interstitialsShown_ = 0;
  std::vector<Banner> banners_;
  std::vector<VideoSlot> videos_;
  bool videoPlaying_ = false;
  int videoPlacement_ = -1;
  double videoEndsAt_ = 0;
  int videosCompleted_ = 0;
  Event completed_;
};

}  // namespace engine
