#pragma once
// What the weapon and the character selection share: a list of entries
// browsed one at a time (`current`, from 0 on every visit), their ratings
// as bar fills, their display models (only the shown one active), buying
// the shown entry with coins (the balance must exceed the price), coins for
// a rewarded video, unlocking the whole list, and continuing with the shown
// entry as GameManager.CurrentPlayer (current + 1). Continuing shows the
// loading panel unless the weapon screen was opened from the main menu,
// then loads `NextScene` in the background; Back fades to `PreviousScene`.
// Every purchase and unlock is saved at once.
//
// The two screens (selection_screens.h) differ in their ownership list and
// unlock-all flag in the save record, the coins a video pays, whether the
// reload bar is theirs, and what they ask of the ad service when they open.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "framework/level_data.h"
#include "frontend/screen_flow.h"

namespace engine {
struct AsyncLoad;
template <class S>
class StructBuilder;
}  // namespace engine

namespace game {

// One entry of a selection list; every value is set in the scene except
// Locked, which each refresh writes.
struct PlayerAttributes {
  std::string Name;
  std::string Info;
  engine::Ref<engine::GameObject> PlayerObject;  // display model
  int Speed = 0;                                  // ratings, 0 to 100
  int Handling = 0;
  int Acceleration = 0;
  int Reload = 0;  // weapon screen only
  bool Locked = false;  // not owned
  int LevelRequired = 0;
  int Price = 0;  // coins
  std::shared_ptr<const engine::Sprite> NameImg;
  static void Reflect(engine::StructBuilder<PlayerAttributes>& s);
};

// The widgets of one selection screen.
struct Selection_Elements {
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Slider> FillBar;
  engine::Ref<engine::Image> Speed_Bar;
  engine::Ref<engine::Image> Handling_Bar;
  engine::Ref<engine::Image> Acceleration_Bar;
  engine::Ref<engine::Image> Reload_Bar;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Button> PlayBtn;  // interactable only when the shown entry is owned
  engine::Ref<engine::GameObject> NextBtn;
  engine::Ref<engine::GameObject> PrevBtn;
  static void Reflect(engine::StructBuilder<Selection_Elements>& s);
};

class SelectionScreen : public engine::Component {
 public:
  // ---- set in the scene ----
  engine::Ref<engine::GameObject> BuyBtn;  // carries a Button
  engine::Ref<engine::GameObject> UnlockAllBtn;
  engine::Ref<engine::Image> NameSpriet;
  engine::Ref<engine::Text> Price;
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::GameObject> players;  // root of the display models
  Scenes PreviousScene = Scenes::SplashScreen;
  Scenes NextScene = Scenes::SplashScreen;
  Selection_Elements Selection_UI;
  std::vector<PlayerAttributes> Players;
  int SequenceID = 0;
  bool LoadingSequence = false;

  // ---- run time ----
  std::shared_ptr<engine::AsyncLoad> async;
  int current = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  std::string CheckFields() const override;

  void InitializeGame();
  void GetPlayerInfo();
  void UpdateCoins();
  void Next();
  void Previous();
  void PlayLevel();
  void BackBtn();
  void ShowRewardedVideo();
  void RewardedVideoCompleted();

 protected:
  // The screen's ownership list and unlock-all flag in the save record.
  virtual std::vector<bool>& Owned() const = 0;
  virtual bool& UnlockedAll() const = 0;
  // Coins a watched rewarded video pays.
  virtual int VideoReward() const = 0;
  virtual bool HasReloadBar() const = 0;
  // What unlocking the whole list is called in the trace.
  virtual const char* UnlockName() const = 0;
  // Start-up steps of the screen's own, after the shared first ones.
  virtual void ShowUnlockWidgets() = 0;
  virtual void OpeningAds() {}

  // BuyGun / BuyCharc and UnlockAllGuns / UnlockAllChar.
  void Buy();
  void UnlockEveryEntry();

 private:
  bool IsOwned(size_t entry) const;
  RewardedVideoLink videos_;
};

}  // namespace game
