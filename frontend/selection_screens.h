#pragma once
// The two selection screens (selection_screen.h has what they share).
//   Zorn_PlayerSelection, the weapons ("PlayerSelection"): owns SaveData.Guns
//     and UnlockAllGuns; four rating bars; 200 coins a video; shows
//     `UnlockAllBtn` and `UnlockAllWeapons` while not all are unlocked; hides
//     the banner and asks for a rewarded video when it opens.
//   Zorn_PlayerSelection1, the characters ("CharacterSelection"): owns
//     SaveData.Characters and UnlockAllChar; no reload bar; 400 coins a
//     video; shows `UnlockAllBtn` while not all are unlocked.
#include "frontend/selection_screen.h"

namespace game {

class Zorn_PlayerSelection : public SelectionScreen {
 public:
  static constexpr const char* kTypeName = "Zorn_PlayerSelection";
  static constexpr int kVideoCoins = 200;
  static void Reflect(engine::TypeBuilder<Zorn_PlayerSelection>& t);

  engine::Ref<engine::GameObject> UnlockAllWeapons;

  void BuyGun() { Buy(); }
  void UnlockAllGuns() { UnlockEveryEntry(); }

 protected:
  std::vector<bool>& Owned() const override;
  bool& UnlockedAll() const override;
  int VideoReward() const override { return kVideoCoins; }
  bool HasReloadBar() const override { return true; }
  const char* UnlockName() const override { return "all_weapons"; }
  void ShowUnlockWidgets() override;
  void OpeningAds() override;
};

class Zorn_PlayerSelection1 : public SelectionScreen {
 public:
  static constexpr const char* kTypeName = "Zorn_PlayerSelection1";
  static constexpr int kVideoCoins = 400;
  static void Reflect(engine::TypeBuilder<Zorn_PlayerSelection1>& t);

  void BuyCharc() { Buy(); }
  void UnlockAllChar() { UnlockEveryEntry(); }

 protected:
  std::vector<bool>& Owned() const override;
  bool& UnlockedAll() const override;
  int VideoReward() const override { return kVideoCoins; }
  bool HasReloadBar() const override { return false; }
  const char* UnlockName() const override { return "all_characters"; }
  void ShowUnlockWidgets() override;
};

}  // namespace game
