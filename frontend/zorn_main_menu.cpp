#include "frontend/zorn_main_menu.h"

#include <memory>

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/build_settings.h"
#include "frontend/screen_flow.h"
#include "frontend/screen_trace.h"
#include "frontend/trace_kinds.h"
#include "frontend/zorn_ads_manager.h"

namespace game {

void Zorn_MainMenu::Reflect(engine::TypeBuilder<Zorn_MainMenu>& t) {
  t.field("coins", &Zorn_MainMenu::coins)
      .field("NextScene", &Zorn_MainMenu::NextScene)
      .field("HelpScreen", &Zorn_MainMenu::HelpScreen)
      .field("ExitDialogue", &Zorn_MainMenu::ExitDialogue)
      .field("SequenceID", &Zorn_MainMenu::SequenceID)
      .message("ShowAds", &Zorn_MainMenu::ShowAds)
      .message("UpdateCoins", &Zorn_MainMenu::UpdateCoins)
      .message("PlayBtn", &Zorn_MainMenu::PlayBtn)
      .message("WeaponBtn", &Zorn_MainMenu::WeaponBtn)
      .message("RemoveAds", &Zorn_MainMenu::RemoveAds)
      .message("ShowRateUs", &Zorn_MainMenu::ShowRateUs)
      .message("OpenPrivacyPolicy", &Zorn_MainMenu::OpenPrivacyPolicy)
      .message("OpenTerms", &Zorn_MainMenu::OpenTerms)
      .message("Exit", &Zorn_MainMenu::Exit)
      .message("ResetSaveData", &Zorn_MainMenu::ResetSaveData)
      .message("AddCoins", &Zorn_MainMenu::AddCoins);
}

void Zorn_MainMenu::Awake() {
  // Opened as the first scene of a run, the menu reads the save before its
  // entry ads, so a saved RemoveAds holds for them too.
  if (!GameManager::Instance().Initialized) InitializeGame();
  ShowAds(SequenceID);
}

void Zorn_MainMenu::Start() {
  backHeldOnArrival_ = engine::Input::GetKey("Escape");
  TraceScreenOpened(*this);
  ResumePlay();
  if (!GameManager::Instance().Initialized) InitializeGame();
  UpdateCoins();
  InitializeUI();
}

void Zorn_MainMenu::Update() {
  const bool back = engine::Input::GetKey("Escape");
  if (!back) backHeldOnArrival_ = false;
  if (engine::Application::IsAndroid() && back && !backHeldOnArrival_) engine::SetActive(ExitDialogue, true);
}

void Zorn_MainMenu::ShowAds(int id) {
  Zorn_AdsManager::ShowAdvertisement(id, kAdLabel);
  Zorn_AdsManager::ShowBanner();
}

void Zorn_MainMenu::InitializeGame() { game::InitializeGame(); }

void Zorn_MainMenu::UpdateCoins() { ShowCoins(coins); }

void Zorn_MainMenu::InitializeUI() {
  engine::SetActive(HelpScreen, false);
  engine::SetActive(ExitDialogue, false);
}

void Zorn_MainMenu::PlayBtn() { StartRoutine("LevelSelection", FadeToScene(SceneName(NextScene))); }

void Zorn_MainMenu::WeaponBtn() {
  // Set before the fade starts, so the flag is already in GameManager when the next scene loads.
  // PlayBtn leaves it alone.
  GameManager::Instance().selection = true;
  StartRoutine("PlayerSelection", FadeToScene(SceneName(Scenes::PlayerSelection)));
}

void Zorn_MainMenu::RemoveAds() {
  // The save record is reached through a pointer, so it has to exist before the next line writes
  // to it.
  InitializeGameOnce();
  SaveData::Instance->RemoveAds = true;
  Zorn_SaveLoad::SaveProgress();
  engine::trace::Emit(kinds::ScreenUnlock,
                      {{"screen", ScreenName(*this)}, {"what", "remove_ads"}, {"level", SaveData::Instance->Level}});
}

void Zorn_MainMenu::ShowRateUs() {
  OpenAddress(BuildSettings::Get().StorePageAddress(), "the store page");
}

void Zorn_MainMenu::OpenPrivacyPolicy() { OpenAddress(BuildSettings::Get().privacyPolicy, "the privacy policy"); }
void Zorn_MainMenu::OpenTerms() { OpenAddress(BuildSettings::Get().terms, "the terms"); }

void Zorn_MainMenu::Exit() { engine::Application::Quit(); }

void Zorn_MainMenu::ResetSaveData() {
  // The order matters: the old record is dropped and its stored copy deleted before a new record
  // is made. LoadProgress then runs against that new record with the old progress already gone.
  SaveData::Instance.reset();
  Zorn_SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  Zorn_SaveLoad::LoadProgress();
}

void Zorn_MainMenu::AddCoins(int amount) {
  InitializeGameOnce();
  // The change is saved before the label is redrawn, so the balance on screen is one that has
  // already been handed to storage.
  SaveData::Instance->AddCoins(amount, "add_coins");
  Zorn_SaveLoad::SaveProgress();
  UpdateCoins();
}

}  // namespace game
