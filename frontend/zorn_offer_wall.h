#pragma once
// The offer panel: its completion operation grants one of three rewards,
// chosen by the variant flags set in the scene. Both operations are bound
// to scene buttons (or other scene calls); nothing subscribes them to the
// ad service.
//   gamePlay:         revives the player (200 hit points, mouse-look back on,
//                     sound and normal speed back, `screen` hidden);
//   WeaponSelection:  100 coins, shown in `coins` and saved;
//   neither:          no interstitials or banners for the rest of the run.
// Every variant then hides the banner and the panel.
//
// The panel's video button is `WatchVideo`: it shows a rewarded video (or
// asks for one to load) and the reward follows the ad service's report that
// the video was watched to the end, never the press itself.
#include "engine/core/component.h"
#include "engine/widgets/text.h"
#include "frontend/screen_flow.h"

namespace game {

class Zorn_OfferWall : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_OfferWall";
  static void Reflect(engine::TypeBuilder<Zorn_OfferWall>& t);

  // The type whose component is the player's mouse look (found by name on
  // the player's rig, so the panel does not depend on the camera code).
  static constexpr const char* kMouseLookType = "SmoothMouseLook";

  bool EnabeOfferWall = false;
  engine::Ref<engine::GameObject> OfferWall;
  bool gamePlay = false;
  bool WeaponSelection = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> screen;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> coins;
  int SequenceID = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void ShowRewardedVideo();
  void RewardedVideoCompleted();
  void WatchVideo();

 private:
  void RevivePlayer();
  RewardedVideoLink videos_;
  bool awaitingVideo_ = false;  // a video shown from this panel has not ended yet
};

}  // namespace game
