#include "frontend/selection_screens.h"

#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "frontend/zorn_ads_manager.h"

namespace game {

namespace {
// A member of the shared part, as a member of screen type T.
template <class T, class M>
M T::*Of(M SelectionScreen::*m) {
  return m;
}

template <class T>
void ReflectShared(engine::TypeBuilder<T>& t) {
  t.field("BuyBtn", Of<T>(&SelectionScreen::BuyBtn));
  t.field("UnlockAllBtn", Of<T>(&SelectionScreen::UnlockAllBtn));
  t.field("NameSpriet", Of<T>(&SelectionScreen::NameSpriet));
  t.field("Price", Of<T>(&SelectionScreen::Price));
  t.field("coins", Of<T>(&SelectionScreen::coins));
  t.field("players", Of<T>(&SelectionScreen::players));
  t.field("PreviousScene", Of<T>(&SelectionScreen::PreviousScene));
  t.field("NextScene", Of<T>(&SelectionScreen::NextScene));
  t.field("Selection_UI", Of<T>(&SelectionScreen::Selection_UI));
  t.field("Players", Of<T>(&SelectionScreen::Players));
  t.field("SequenceID", Of<T>(&SelectionScreen::SequenceID));
  t.field("LoadingSequence", Of<T>(&SelectionScreen::LoadingSequence));
  t.message("Next", Of<T>(&SelectionScreen::Next));
  t.message("Previous", Of<T>(&SelectionScreen::Previous));
  t.message("PlayLevel", Of<T>(&SelectionScreen::PlayLevel));
  t.message("BackBtn", Of<T>(&SelectionScreen::BackBtn));
  t.message("ShowRewardedVideo", Of<T>(&SelectionScreen::ShowRewardedVideo));
}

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
