/*
 * Connects the shared selection-screen logic to the save data, once for weapons and once for
 * characters. The base screen reaches its ownership list and unlock-all flag through Owned() and
 * UnlockedAll(), which return references into the save itself, so a write through them changes the
 * save in memory with no copying back. The Reflect functions register the scene fields and the
 * message names, the shared ones first and then those of the concrete screen.
 */
#include "frontend/selection_screens.h"

#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "frontend/zorn_ads_manager.h"

namespace game {

namespace {
template <class T>
void ReflectShared(engine::TypeBuilder<T>& t) {
  ZORN_FIELD(t, BuyBtn);
  ZORN_FIELD(t, UnlockAllBtn);
  ZORN_FIELD(t, NameSpriet);
  ZORN_FIELD(t, Price);
  ZORN_FIELD(t, coins);
  ZORN_FIELD(t, players);
  ZORN_FIELD(t, PreviousScene);
  ZORN_FIELD(t, NextScene);
  ZORN_FIELD(t, Selection_UI);
  ZORN_FIELD(t, Players);
  ZORN_FIELD(t, SequenceID);
  ZORN_FIELD(t, LoadingSequence);
  t.message("Next", &SelectionScreen::Next);
  t.message("Previous", &SelectionScreen::Previous);
  t.message("PlayLevel", &SelectionScreen::PlayLevel);
  t.message("BackBtn", &SelectionScreen::BackBtn);
  t.message("ShowRewardedVideo", &SelectionScreen::ShowRewardedVideo);
}

// Runs the one-time start-up before dereferencing the shared instance, so the accessors below do
// not rely on another screen having run first.
SaveData& Save() {
  InitializeGameOnce();
  return *SaveData::Instance;
}
}  // namespace

void Zorn_PlayerSelection::Reflect(engine::TypeBuilder<Zorn_PlayerSelection>& t) {
  ReflectShared(t);
  ZORN_FIELD(t, UnlockAllWeapons);
  t.message("BuyGun", &Zorn_PlayerSelection::BuyGun);
  t.message("UnlockAllGuns", &Zorn_PlayerSelection::UnlockAllGuns);
}

std::vector<bool>& Zorn_PlayerSelection::Owned() const { return Save().Guns; }
bool& Zorn_PlayerSelection::UnlockedAll() const { return Save().UnlockAllGuns; }

void Zorn_PlayerSelection::ShowUnlockWidgets() {
  engine::SetActive(UnlockAllBtn, true);
  engine::SetActive(UnlockAllWeapons, true);
}

void Zorn_PlayerSelection::OpeningAds() {
  // The hide request is made even while ads are switched off, because HideBanner does not look at
  // the switches.
  Zorn_AdsManager::HideBanner();
  RewardedVideoLink::Load();
}

void Zorn_PlayerSelection1::Reflect(engine::TypeBuilder<Zorn_PlayerSelection1>& t) {
  ReflectShared(t);
  t.message("BuyCharc", &Zorn_PlayerSelection1::BuyCharc);
  t.message("UnlockAllChar", &Zorn_PlayerSelection1::UnlockAllChar);
}

std::vector<bool>& Zorn_PlayerSelection1::Owned() const { return Save().Characters; }
bool& Zorn_PlayerSelection1::UnlockedAll() const { return Save().UnlockAllChar; }

void Zorn_PlayerSelection1::ShowUnlockWidgets() { engine::SetActive(UnlockAllBtn, true); }

}  // namespace game
