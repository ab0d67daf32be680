#pragma once
// What the front-end screens share: putting play back to normal when a
// screen opens, the two kinds of scene change (a fade, or a loading panel
// with a background load and its bar), the coin label, and the screens'
// side of rewarded videos.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class AdService;
class Slider;
class Text;
struct AsyncLoad;
}  // namespace engine

namespace game {

// Seconds of the fade sequence: cover, wait (counted from the start of the
// cover), then load and uncover.
constexpr float kFadeSeconds = 1;
constexpr float kFadeWait = 2;
// Seconds the loading panel shows before the background load starts.
constexpr float kLoadingWait = 3;
// The background load reports this while the new scene waits to be swapped
// in; the bar reads full from here on.
constexpr float kLoadNearlyDone = 0.9f;

// Time scale 1 and the global audio listener un-paused: a game paused in
// the gameplay scene is never left paused in the front end.
void ResumePlay();

// Cover the screen over 1 s, wait 2 s, load `scene`, uncover over 1 s (the
// uncovering plays in the new scene). Start it as a routine of the screen.
engine::Routine FadeToScene(std::string scene);

// Wait 3 s, then load `scene` in the background: `*load` holds the running
// load until the new scene replaces the screen. With `loadingSequence`
// false the scene is loaded at once instead (no wait, no background load),
// so a shown loading panel never stays up for good.
engine::Routine LoadBehindPanel(std::string scene, bool loadingSequence, std::shared_ptr<engine::AsyncLoad>* load);

// The bar follows a running load and reads 1 once the load reports 0.9.
void ShowLoadProgress(const engine::AsyncLoad* load, engine::Slider* bar);

// The coin balance of the save record, as a decimal integer, in `label`.
void ShowCoins(const engine::Ref<engine::Text>& label);

// A screen's link to the ad service's rewarded videos (placement 4): its
// completion handler is subscribed while the screen is enabled. A missing
// service is logged as "Medley Ads Instance Not Found !" and nothing happens.
class RewardedVideoLink {
 public:
  static constexpr int kPlacement = 4;

  // OnEnable: `handler` runs once for every video watched to the end.
  void Subscribe(std::function<void()> handler);
  // OnDisable: no more calls.
  void Unsubscribe();
  bool subscribed() const;

  // The rewarded button: shows a video when one is available, else asks the
  // service to load one (the player presses again later).
  static void ShowOrLoad();
  // Asks the service to load a video.
  static void Load();

 private:
  engine::Ref<engine::AdService> service_;
  int id_ = 0;
};

}  // namespace game
