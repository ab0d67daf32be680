#pragma once
// The main menu: the coin balance, an interstitial and a banner on entry,
// the way on to the level selection (Play) or straight to the weapon
// selection (Weapons), and the rate-us, remove-ads, reset-progress and
// exit actions. On Android, holding the Back key shows the exit panel.
//
// Both ways on cover the screen, wait and load through the fade kit
// (screen_flow.h). The rate-us page is the store page of the build settings,
// and the settings panel opens their privacy-policy and terms addresses.
#include "engine/core/component.h"
#include "engine/widgets/text.h"
#include "framework/level_data.h"

namespace game {

class Zorn_MainMenu : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_MainMenu";
  static constexpr const char* kAdLabel = "Main Menu";
  static void Reflect(engine::TypeBuilder<Zorn_MainMenu>& t);

  engine::Ref<engine::Text> coins;
  Scenes NextScene = Scenes::LevelSelection;
  engine::Ref<engine::GameObject> HelpScreen;
  engine::Ref<engine::GameObject> ExitDialogue;
  int SequenceID = 0;

  // Entry ads go out when the menu is created, before its first frame.
  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowAds(int id);
  void InitializeGame();
  void UpdateCoins();
  void InitializeUI();
  void PlayBtn();
  void WeaponBtn();
  void RemoveAds();
  void ShowRateUs();
  // The privacy-policy and terms addresses of the build settings.
  void OpenPrivacyPolicy();
  void OpenTerms();
  void Exit();
  void ResetSaveData();
  void AddCoins(int amount);

 private:
  // The Back press that brought the player here (the level selection leaves
  // at once on it) is still held for a frame or two: it is not a second press.
  bool backHeldOnArrival_ = false;
};

}  // namespace game
