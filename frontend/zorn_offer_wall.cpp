#include "frontend/zorn_offer_wall.h"

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/services/ad_service.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/zorn_ads_manager.h"
#include "player/fps_player.h"

namespace game {

void Zorn_OfferWall::Reflect(engine::TypeBuilder<Zorn_OfferWall>& t) {
  t.field("EnabeOfferWall", &Zorn_OfferWall::EnabeOfferWall)
      .field("OfferWall", &Zorn_OfferWall::OfferWall)
      .field("gamePlay", &Zorn_OfferWall::gamePlay)
      .field("WeaponSelection", &Zorn_OfferWall::WeaponSelection)
      .field("player", &Zorn_OfferWall::player)
      .field("screen", &Zorn_OfferWall::screen)
      .field("panel", &Zorn_OfferWall::panel)
      .field("coins", &Zorn_OfferWall::coins)
      .field("SequenceID", &Zorn_OfferWall::SequenceID)
      .message("ShowRewardedVideo", &Zorn_OfferWall::ShowRewardedVideo)
      .message("RewardedVideoCompleted", &Zorn_OfferWall::RewardedVideoCompleted)
      .message("WatchVideo", &Zorn_OfferWall::WatchVideo);
}

namespace {
void Hide(const engine::Ref<engine::GameObject>& o) { engine::SetActive(o, false); }
}  // namespace

void Zorn_OfferWall::Start() {
  // In the weapon selection the panel keeps whatever visibility the scene gave it; elsewhere it
  // starts hidden.
  if (!WeaponSelection) Hide(OfferWall);
}

void Zorn_OfferWall::OnEnable() {
  // Another screen's video is that screen's to pay.
  videos_.Subscribe([this] {
    if (!awaitingVideo_) return;
    awaitingVideo_ = false;
    RewardedVideoCompleted();
  });
}

void Zorn_OfferWall::OnDisable() {
  videos_.Unsubscribe();
  awaitingVideo_ = false;
}

void Zorn_OfferWall::WatchVideo() {
  ShowRewardedVideo();
  engine::AdService* ads = engine::AdService::Instance();
  awaitingVideo_ = ads && ads->IsRewardedVideoAvailable(RewardedVideoLink::kPlacement);
  RewardedVideoLink::ShowOrLoad();
}

void Zorn_OfferWall::ShowRewardedVideo() {
  if (WeaponSelection) Hide(screen);
}

void Zorn_OfferWall::RevivePlayer() {
  engine::GameObject* p = player.get();
  // A missing player and a player without FPSPlayer both give null here. Either case only logs,
  // and the code after the branch still restores sound and speed, so the game does not stay
  // paused.
  FPSPlayer* vitals = p ? p->GetComponent<FPSPlayer>() : nullptr;
  if (!vitals) {
    engine::Log::Warning("Zorn_OfferWall on \"" + gameObject().Path() + "\": `player` has no FPSPlayer to revive");
  } else {
    vitals->hitPoints = 200.0f;
    // The mouse look sits on the camera object of this player's rig: look in
    // the player's tree, then in its ancestors' trees, but never in one that
    // holds another character.
    std::vector<engine::Component*> all;
    // Both lists are reused on each step up and emptied first, so a count covers one tree only. If
    // the mouse look sits on a sibling of the player, the first pass finds nothing and the second,
    // from their shared parent, finds it.
    std::vector<FPSPlayer*> players;
    bool found = false;
    for (engine::Transform* t = &p->transform(); t && !found; t = t->parent()) {
      players.clear();
      t->gameObject().GetComponentsInChildren(players, true);
      if (players.size() > 1) break;
      all.clear();
      t->gameObject().GetComponentsInChildren<engine::Component>(all, true);
      for (engine::Component* c : all)
        if (c->typeName() == kMouseLookType) {
          c->SetEnabled(true);
          found = true;
          break;
        }
    }
  }
  engine::AudioListener::SetPause(false);
  Hide(screen);
  engine::Time::SetTimeScale(1);
}

void Zorn_OfferWall::RewardedVideoCompleted() {
  // gamePlay is tested first, so it wins when both flags are set.
  if (gamePlay) {
    RevivePlayer();
  } else if (WeaponSelection) {
    InitializeGameOnce();  // the coins go to the saved progress, never to a record of their own
    SaveData::Instance->AddCoins(100, "rewarded_video");
    if (engine::Text* label = coins.get()) label->text = std::to_string(SaveData::Instance->Coins);
    Zorn_SaveLoad::SaveProgress();
  } else {
    GameManager::Instance().SessionAd = true;
  }
  Zorn_AdsManager::HideBanner();
  Hide(OfferWall);
}

}  // namespace game
