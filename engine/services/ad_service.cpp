/*
 * Simulates ads by comparing the world's unscaled clock with stored times. Initialize opens the
 * gate that Refuse guards at the head of the show and load calls; hiding and subscribing work
 * without it. Whether an interstitial is up or a video is ready is worked out when asked, and only
 * the end of a video needs Update, because handlers must then run. Show, load and hide calls each
 * leave a trace record with their outcome.
 */
#include "engine/services/ad_service.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"

namespace engine {

namespace {
Ref<AdService> g_instance;
// Slack for rounding in summed times: a moment counts as reached up to a microsecond early. The
// comparisons with the clock all use it, so they agree on the boundary.
constexpr double kTimeEpsilon = 1e-6;
std::string Placement(int p) { return "placement " + std::to_string(p); }
// One trace line per operation: what was asked and what came of it.
void Traced(const char* op, int placement, const char* result) {
  trace::Emit(kinds::Ad, {{"op", op}, {"placement", placement}, {"result", result}});
}
void Traced(const char* op, const char* result) { trace::Emit(kinds::Ad, {{"op", op}, {"result", result}}); }
}  // namespace

// Ids count up from 1 across the whole process. Copying uses the implicit copy constructor, which
// leaves the counter alone and keeps the id.
BannerView::BannerView() {
  static int next = 1;
  id_ = next++;
}

void AdService::Reflect(TypeBuilder<AdService>& t) {
  t.field("adLoadTime", &AdService::adLoadTime)
      .field("rewardedVideoLength", &AdService::rewardedVideoLength)
      .field("interstitialLength", &AdService::interstitialLength)
      .message("Initialize", &AdService::Initialize)
      .message("CompleteRewardedVideo", &AdService::CompleteRewardedVideo);
}

// A kept service stays the instance even if it is disabled later, as enabled() is checked only
// during the search. One marked for destruction is passed over in both steps, so another can take
// its place.
AdService* AdService::Instance() {
  if (AdService* s = g_instance.get(); s && !s->destroyPending()) return s;
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  std::vector<AdService*> found;
  w->FindObjectsOfType<AdService>(found);
  for (AdService* s : found) {
    if (s->destroyPending() || !s->enabled()) continue;
    g_instance = s;
    w->DontDestroyOnLoad(&s->gameObject());
    return s;
  }
  return nullptr;
}

// Waking does not claim the instance; the first successful Instance() call does. Until then
// several services can exist side by side, and none of them removes itself here.
void AdService::Awake() {
  AdService* kept = g_instance.get();
  if (kept && kept != this && !kept->destroyPending()) {
    Log::Info("Ad service: \"" + gameObject().Path() + "\" removed, the service on \"" + kept->gameObject().Path() +
              "\" is kept");
    world().Destroy(this);
  }
}

double AdService::Now() const { return world().time().unscaledTime; }

// True means the caller must stop. The refusal is already traced and logged by then, so callers
// simply return.
bool AdService::Refuse(const char* op, const char* what, int placement) const {
  if (initialized_) return false;
  Traced(op, placement, "not_initialised");
  Log::Info(std::string("Ad service: not initialised, ") + what + " for " + Placement(placement) + " dropped");
  return true;
}

// A repeated call updates the consent but does not restart the interstitial's loading time. The
// trace is emitted before the flag changes, so that it can tell "already" from "initialised".
void AdService::Initialize(bool userConsent) {
  consent_ = userConsent;
  trace::Emit(kinds::Ad, {{"op", "Initialize"}, {"consent", userConsent}, {"result", initialized_ ? "already" : "initialised"}});
  if (initialized_) return;
  initialized_ = true;
  Log::Info(std::string("Ad service: initialised, user consent ") + (userConsent ? "true" : "false"));
  interstitialLoaded_ = true;
  interstitialReadyAt_ = Now() + adLoadTime;
}

bool AdService::interstitialShowing() const { return interstitialsShown_ > 0 && Now() + kTimeEpsilon < interstitialEndsAt_; }

void AdService::ShowInterstitial(int placement) {
  if (Refuse("ShowInterstitial", "interstitial", placement)) return;
  if (interstitialShowing()) {
    Traced("ShowInterstitial", placement, "already_showing");
    Log::Info("Ad service: interstitial already on screen, " + Placement(placement) + " not shown");
    return;
  }
  // The loaded flag stays set once Initialize has run; from then on the ready time alone decides.
  if (!interstitialLoaded_ || Now() + kTimeEpsilon < interstitialReadyAt_) {
    Traced("ShowInterstitial", placement, "not_ready");
    Log::Info("Ad service: no interstitial ready for " + Placement(placement));
    return;
  }
  interstitialPlacement_ = placement;
  interstitialEndsAt_ = Now() + interstitialLength;
  // With the default lengths, an interstitial shown at 12 s stays up until 17 s and the next one
  // is ready at 19 s.
  interstitialReadyAt_ = interstitialEndsAt_ + adLoadTime;  // the next one loads once this one closes
  ++interstitialsShown_;
  Traced("ShowInterstitial", placement, "shown");
  Log::Info("Ad service: interstitial shown for " + Placement(placement));
}

void AdService::ShowBanner(int placement, const BannerView& view) {
  if (Refuse("ShowBanner", "banner", placement)) return;
  // A view holds at most one banner, so showing another placement in it replaces the old one in
  // place.
  for (Banner& b : banners_)
    if (b.view == view.id()) {
      b.placement = placement;
      Traced("ShowBanner", placement, "shown");
      return;
    }
  banners_.push_back({view.id(), placement});
  Traced("ShowBanner", placement, "shown");
  Log::Info("Ad service: banner shown for " + Placement(placement));
}

void AdService::HideBanner(const BannerView& view) {
  auto it = std::find_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.view == view.id(); });
  Traced("HideBanner", it == banners_.end() ? "not_showing" : "hidden");
  if (it == banners_.end()) return;
  banners_.erase(it);
  Log::Info("Ad service: banner hidden");
}

void AdService::HideAllAds() {
  // Worked out before anything is cleared, because the log line at the end still needs the earlier
  // state.
  const bool any = interstitialShowing() || !banners_.empty() || videoPlaying_;
  Traced("HideAllAds", any ? "hidden" : "nothing_showing");
  if (interstitialShowing()) {
    interstitialEndsAt_ = Now();
    // Closing early also brings the next load forward. Shown at 12 s and hidden at 14 s, the next
    // interstitial is ready at 16 s instead of 19 s.
    interstitialReadyAt_ = Now() + adLoadTime;
  }
  banners_.clear();
  // Dropping the flag without FinishVideo means no handler runs. The video's slot was used up when
  // it started, so the placement has to be loaded again.
  videoPlaying_ = false;
  if (any) Log::Info("Ad service: all ads hidden");
}

// Relies on placements being zero or more, since -1 is the answer for a view without a banner.
bool AdService::bannerShowing(const BannerView& view) const { return bannerPlacement(view) >= 0; }

int AdService::bannerPlacement(const BannerView& view) const {
  for (const Banner& b : banners_)
    if (b.view == view.id()) return b.placement;
  return -1;
}

AdService::VideoSlot* AdService::SlotFor(int placement) {
  for (VideoSlot& v : videos_)
    if (v.placement == placement) return &v;
  return nullptr;
}

const AdService::VideoSlot* AdService::SlotFor(int placement) const {
  // Casting const away shares one search between both overloads. The search changes nothing, and
  // the result is const again for the caller.
  return const_cast<AdService*>(this)->SlotFor(placement);
}

bool AdService::IsRewardedVideoAvailable(int placement) const {
  const VideoSlot* v = SlotFor(placement);
  return initialized_ && v && Now() + kTimeEpsilon >= v->readyAt;
}

void AdService::LoadRewardedVideo(int placement) {
  if (Refuse("LoadRewardedVideo", "rewarded video load", placement)) return;
  // A slot exists from the load request until the video is shown. A video requested at 10 s with a
  // load time of 2 is ready at 12 s, and asking again at 11 s does not push that back.
  if (SlotFor(placement)) {  // loading or ready already
    Traced("LoadRewardedVideo", placement, "already");
    return;
  }
  videos_.push_back({placement, Now() + adLoadTime});
  Traced("LoadRewardedVideo", placement, "loading");
  Log::Info("Ad service: loading a rewarded video for " + Placement(placement));
}

void AdService::ShowRewardedVideo(int placement) {
  if (Refuse("ShowRewardedVideo", "rewarded video", placement)) return;
  if (videoPlaying_) {
    Traced("ShowRewardedVideo", placement, "already_playing");
    Log::Info("Ad service: a rewarded video is already playing, " + Placement(placement) + " not shown");
    return;
  }
  // Covers both a placement that was never loaded and one that is still loading.
  if (!IsRewardedVideoAvailable(placement)) {
    Traced("ShowRewardedVideo", placement, "not_available");
    Log::Info("Ad service: no rewarded video available for " + Placement(placement));
    return;
  }
  videos_.erase(std::remove_if(videos_.begin(), videos_.end(), [&](const VideoSlot& v) { return v.placement == placement; }),
                videos_.end());
  videoPlaying_ = true;
  videoPlacement_ = placement;
  videoEndsAt_ = Now() + rewardedVideoLength;
  Traced("ShowRewardedVideo", placement, "playing");
  Log::Info("Ad service: rewarded video playing for " + Placement(placement));
}

int AdService::SubscribeRewardedVideoCompleted(std::function<void()> handler) {
  return completed_.AddListener(std::move(handler));
}

void AdService::UnsubscribeRewardedVideoCompleted(int id) { completed_.RemoveListener(id); }

void AdService::CompleteRewardedVideo() {
  if (!videoPlaying_) {
    Traced("CompleteRewardedVideo", "not_playing");
    Log::Warning("Ad service: CompleteRewardedVideo with no rewarded video playing");
    return;
  }
  FinishVideo();
}

// Ends the video for both Update and CompleteRewardedVideo. The flag and count change before the
// handlers run, so a handler can start another loaded video without being told that one is already
// playing.
void AdService::FinishVideo() {
  videoPlaying_ = false;
  ++videosCompleted_;
  Traced("RewardedVideoCompleted", videoPlacement_, "completed");
  Log::Info("Ad service: rewarded video completed for " + Placement(videoPlacement_));
  completed_.Invoke();
}

void AdService::Update() {
  // A 15 second video started at 20 s finishes in the first update at or after 35 s, so a long
  // frame delays the handlers.
  if (videoPlaying_ && Now() + kTimeEpsilon >= videoEndsAt_) FinishVideo();
}

}  // namespace engine
