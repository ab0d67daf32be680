#pragma once
// The level selection: one button per level under `LevelsPanel`, ordered by
// their numeric names and enabled up to the level reached (or, with
// `Locked` false, up to `PlayableLevels` whatever was reached). A level
// button records the level in GameManager.CurrentLevel, shows the loading
// panel and loads `NextScene` in the background while `FillBar` follows.
//
// Also: an interstitial on entry; one more level for a rewarded video; the
// unlock-all-levels and unlock-everything buttons; and, when the level
// controller asked for it (GameManager.Ammobox), the reward box that draws
// one of `Items` after 2.2 s and shows it for 1.2 s, item 0 being a grenade
// for the next level. Every unlock is saved at once. On Android the Back
// key leaves for `PreviousScene` at once; the Back button fades.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "framework/level_data.h"
#include "frontend/screen_flow.h"

namespace engine {
struct AsyncLoad;
}

namespace game {

struct SaveData;

class Zorn_LevelSelection : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_LevelSelection";
  static constexpr const char* kAdLabel = "Level Selection";
  // The level that the unlock operations open up to (a higher one reached
  // stays).
  static constexpr int kUnlockedLevel = 10;
  static void Reflect(engine::TypeBuilder<Zorn_LevelSelection>& t);

  // ---- set in the scene ----
  engine::Ref<engine::GameObject> AmmoBox;
  engine::Ref<engine::GameObject> UIPanel;
  std::vector<engine::Ref<engine::GameObject>> Items;  // item 0 is the grenade gift
  engine::Ref<engine::GameObject> CoinGift;  // the one of `Items` that pays CoinGiftAmount coins
  int CoinGiftAmount = 100;
  int gift = 0;
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::GameObject> UnlockAllBtn;
  engine::Ref<engine::GameObject> UE;
  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::PlayerSelection;
  bool Locked = false;
  int PlayableLevels = 6;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::Slider> FillBar;
  engine::Ref<engine::AudioSource> ButtonClick;
  int SequenceID = 0;
  bool LoadingSequence = false;

  // ---- run time ----
  std::vector<engine::Ref<engine::Button>> LevelButtons;  // in level order
  std::shared_ptr<engine::AsyncLoad> async;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void InitializeGame();
  void UpdateCoins();
  void CacheButtons();
  void LevelsInit();
  void ShowAds(int id, const std::string& SceneName);
  void PlayLevel(int level);
  void BackBtn();
  void ShowRewardedVideo();
  void RewardedVideoCompleted();
  void UnlockAll();
  void UnlockEverything();

  engine::Routine OpenItem();
  engine::Routine CloseItem();

 private:
  // Makes the buttons at positions below `level` and below PlayableLevels interactable.
  void EnableButtonsBelow(int level);
  // UnlockAllLevels and the unlocked level in the save record (loaded if need be).
  SaveData& OpenAllLevels();
  // `screen_unlock` with what was unlocked and the level now reached.
  void TraceUnlock(const char* what) const;
  RewardedVideoLink videos_;
};

}  // namespace game
