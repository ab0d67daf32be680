#include "frontend/zorn_level_selection.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/screen_fader.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/screen_trace.h"
#include "frontend/trace_kinds.h"
#include "frontend/zorn_ads_manager.h"

namespace game {

void Zorn_LevelSelection::Reflect(engine::TypeBuilder<Zorn_LevelSelection>& t) {
  t.field("AmmoBox", &Zorn_LevelSelection::AmmoBox)
      .field("UIPanel", &Zorn_LevelSelection::UIPanel)
      .field("Items", &Zorn_LevelSelection::Items)
      .field("CoinGift", &Zorn_LevelSelection::CoinGift)
      .field("CoinGiftAmount", &Zorn_LevelSelection::CoinGiftAmount)
      .field("gift", &Zorn_LevelSelection::gift)
      .field("coins", &Zorn_LevelSelection::coins)
      .field("UnlockAllBtn", &Zorn_LevelSelection::UnlockAllBtn)
      .field("UE", &Zorn_LevelSelection::UE)
      .field("PreviousScene", &Zorn_LevelSelection::PreviousScene)
      .field("NextScene", &Zorn_LevelSelection::NextScene)
      .field("Locked", &Zorn_LevelSelection::Locked)
      .field("PlayableLevels", &Zorn_LevelSelection::PlayableLevels)
      .field("LoadingScreen", &Zorn_LevelSelection::LoadingScreen)
      .field("LevelsPanel", &Zorn_LevelSelection::LevelsPanel)
      .field("FillBar", &Zorn_LevelSelection::FillBar)
      .field("ButtonClick", &Zorn_LevelSelection::ButtonClick)
      .field("SequenceID", &Zorn_LevelSelection::SequenceID)
      .field("LoadingSequence", &Zorn_LevelSelection::LoadingSequence)
      .message("PlayLevel", &Zorn_LevelSelection::PlayLevel)
      .message("BackBtn", &Zorn_LevelSelection::BackBtn)
      .message("ShowRewardedVideo", &Zorn_LevelSelection::ShowRewardedVideo)
      .message("UnlockAll", &Zorn_LevelSelection::UnlockAll)
      .message("UnlockEverything", &Zorn_LevelSelection::UnlockEverything);
}

void Zorn_LevelSelection::OnEnable() {
  // Subscribed only while the component is enabled; OnDisable undoes it, so a video that completes
  // while the screen is off raises no level through this screen.
  videos_.Subscribe([this] { RewardedVideoCompleted(); });
}

void Zorn_LevelSelection::OnDisable() { videos_.Unsubscribe(); }

void Zorn_LevelSelection::Start() {
  TraceScreenOpened(*this);  // before the level buttons get their own listeners
  engine::ScreenFader::Instance().FadeOut(kFadeSeconds);
  if (engine::Slider* bar = FillBar.get()) bar->SetValue(0);
  ResumePlay();
  engine::SetActive(LoadingScreen, false);
  GameManager& gm = GameManager::Instance();
  if (gm.Ammobox) {
    // Cleared as soon as it is seen, so the box opens once each time the flag is set.
    gm.Ammobox = false;
    engine::SetActive(UIPanel, true);
    engine::SetActive(AmmoBox, true);
    StartRoutine("OpenItem", OpenItem());
  }
  // Must come before LevelsInit and the lines at the end of Start, which dereference
  // SaveData::Instance without a check.
  if (!gm.Initialized) InitializeGame();
  UpdateCoins();
  // LevelsInit walks the list this call fills; in the other order it would find no buttons to set.
  CacheButtons();
  LevelsInit();
  ShowAds(SequenceID, kAdLabel);
  const SaveData& save = *SaveData::Instance;
  if (save.UnlockAllLevels) engine::SetActive(UnlockAllBtn, false);
  if (save.UnlockAllLevels && save.UnlockAllGuns && save.UnlockAll) engine::SetActive(UE, false);
}

void Zorn_LevelSelection::Update() {
  // Loads the previous scene directly, without the fade that BackBtn uses.
  if (engine::Application::IsAndroid() && engine::Input::GetKeyDown("Escape"))
    engine::SceneManager::Of(world()).LoadScene(SceneName(PreviousScene));
  // PlayLevel hands `async` to the loading routine; passing it on here each frame is what keeps
  // the bar up to date.
  ShowLoadProgress(async.get(), FillBar.get());
}

void Zorn_LevelSelection::InitializeGame() { game::InitializeGame(); }

void Zorn_LevelSelection::UpdateCoins() { ShowCoins(coins); }

namespace {
// The level number a button's name gives; false when it is not a whole number.
bool NameNumber(const std::string& name, long long& out) {
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(name.data(), end, out);
  // from_chars stops at the first character it cannot use, so the end check refuses "12a" after
  // reading 12. "12" passes; an empty name, "+3" or a number too large for the type does not.
  return !name.empty() && ec == std::errc() && ptr == end;
}
}  // namespace

// Meant to run once for each screen: it appends to LevelButtons without clearing it, so a second
// run would list the buttons again under higher levels and add further listeners.
void Zorn_LevelSelection::CacheButtons() {
  engine::GameObject* panel = LevelsPanel.get();
  if (!panel) {
    engine::Log::Warning("Zorn_LevelSelection on \"" + gameObject().Path() + "\": `LevelsPanel` is not set");
    return;
  }
  std::vector<engine::Button*> found;
  panel->GetComponentsInChildren(found);
  std::vector<std::pair<long long, engine::Button*>> numbered;
  for (engine::Button* b : found) {
    long long n = 0;
    if (NameNumber(b->gameObject().name, n)) {
      numbered.emplace_back(n, b);
    } else {
      engine::Log::Error("Level button \"" + b->gameObject().Path() +
                         "\" is not named by its level number; it is left out of the level list");
    }
  }
  // Compares numbers, not text, so 10 comes after 9; being stable, it leaves buttons with equal
  // numbers in the order they were found.
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The listeners capture this reference in place of a raw pointer and check it at each press, so
  // a press does nothing once it no longer resolves.
  const engine::Ref<Zorn_LevelSelection> self(this);
  for (const auto& [n, b] : numbered) {
    // Buttons named 1, 2 and 5 therefore start levels 1, 2 and 3.
    const int level = static_cast<int>(LevelButtons.size()) + 1;  // the position decides, not the name
    LevelButtons.emplace_back(b);
    b->onClick.AddListener([self, level] {
      if (Zorn_LevelSelection* s = self.get()) s->PlayLevel(level);
    });
    b->onClick.AddListener([self] {
      if (Zorn_LevelSelection* s = self.get())
        if (engine::AudioSource* click = s->ButtonClick.get()) click->Play();
    });
  }
}

void Zorn_LevelSelection::LevelsInit() {
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    engine::Button* b = LevelButtons[i].get();
    if (!b) continue;
    // With Locked set, every button starts off and the saved level opens some below. Otherwise the
    // first PlayableLevels buttons are open whatever the progress.
    b->interactable = Locked ? false : static_cast<int>(i) < PlayableLevels;
  }
  if (Locked) EnableButtonsBelow(SaveData::Instance->Level);
}

// Only turns buttons on, never off, and is limited by both numbers. With level 4 and
// PlayableLevels 3, positions 0 to 2 open, which are levels 1 to 3.
void Zorn_LevelSelection::EnableButtonsBelow(int level) {
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    const int pos = static_cast<int>(i);
    if (pos < level && pos < PlayableLevels)
      if (engine::Button* b = LevelButtons[i].get()) b->interactable = true;
  }
}

void Zorn_LevelSelection::ShowAds(int id, const std::string& SceneName) {
  Zorn_AdsManager::ShowAdvertisement(id, SceneName);
}

void Zorn_LevelSelection::PlayLevel(int level) {
  GameManager& gm = GameManager::Instance();
  // The choice is left in the shared GameManager, since the scene load below is given only a scene
  // name and a sequence.
  gm.CurrentLevel = level;
  gm.SessionStatus = 1;
  engine::SetActive(LoadingScreen, true);
  StartRoutine("LevelStart", LoadBehindPanel(SceneName(NextScene), LoadingSequence, &async));
}

void Zorn_LevelSelection::BackBtn() { StartRoutine("Back", FadeToScene(SceneName(PreviousScene))); }

void Zorn_LevelSelection::ShowRewardedVideo() { RewardedVideoLink::ShowOrLoad(); }

void Zorn_LevelSelection::RewardedVideoCompleted() {
  InitializeGameOnce();
  SaveData& save = *SaveData::Instance;
  // Going from 3 to 4 opens the button at position 3, the fourth level, if PlayableLevels reaches
  // that far. The raised level is saved either way.
  ++save.Level;
  EnableButtonsBelow(save.Level);
  Zorn_SaveLoad::SaveProgress();
  TraceUnlock("next_level");
  RewardedVideoLink::Load();
}

void Zorn_LevelSelection::TraceUnlock(const char* what) const {
  engine::trace::Emit(kinds::ScreenUnlock,
                      {{"screen", ScreenName(*this)}, {"what", what}, {"level", SaveData::Instance->Level}});
}

// The part both unlock methods share. It changes the save in memory only, so the caller must call
// SaveProgress afterwards.
SaveData& Zorn_LevelSelection::OpenAllLevels() {
  InitializeGameOnce();
  SaveData& save = *SaveData::Instance;
  save.UnlockAllLevels = true;
  save.Level = std::max(save.Level, kUnlockedLevel);  // never takes back a level reached
  return save;
}

void Zorn_LevelSelection::UnlockAll() {
  OpenAllLevels();
  EnableButtonsBelow(kUnlockedLevel);
  Zorn_SaveLoad::SaveProgress();
  TraceUnlock("all_levels");
}

void Zorn_LevelSelection::UnlockEverything() {
  SaveData& save = OpenAllLevels();
  save.UnlockAllGuns = true;
  // The flag and the list are stored separately, so both are set. The fill covers the entries
  // already there and does not lengthen the list.
  std::fill(save.Guns.begin(), save.Guns.end(), true);
  save.RemoveAds = true;
  save.UnlockAll = true;
  save.UnlockAllChar = true;
  std::fill(save.Characters.begin(), save.Characters.end(), true);
  Zorn_SaveLoad::SaveProgress();
  TraceUnlock("everything");
}

engine::Routine Zorn_LevelSelection::OpenItem() {
  co_await engine::Wait(2.2f);
  if (Items.empty()) {
    engine::Log::Warning("Zorn_LevelSelection on \"" + gameObject().Path() + "\": the reward box has no `Items`");
    engine::SetActive(AmmoBox, false);
    engine::SetActive(UIPanel, false);
    co_return;
  }
  gift = engine::Random::Range(0, static_cast<int>(Items.size()));
  engine::SetActive(Items[static_cast<size_t>(gift)], true);
  if (gift == 0) ++GameManager::Instance().Gernade;
  if (Items[static_cast<size_t>(gift)] && Items[static_cast<size_t>(gift)] == CoinGift) {
    InitializeGameOnce();
    SaveData::Instance->AddCoins(CoinGiftAmount, "reward_box");
    Zorn_SaveLoad::SaveProgress();
    UpdateCoins();
  }
  if (engine::trace::On())
    engine::trace::Emit(kinds::ScreenGift, {{"index", gift},
                                            {"item", Items[static_cast<size_t>(gift)] ? Items[static_cast<size_t>(gift)]->name : ""},
                                            {"grenades", GameManager::Instance().Gernade}});
  StartRoutine("CloseItem", CloseItem());
}

engine::Routine Zorn_LevelSelection::CloseItem() {
  co_await engine::Wait(1.2f);
  // The index is checked again because a wait lies between the draw and this use.
  if (gift >= 0 && gift < static_cast<int>(Items.size())) engine::SetActive(Items[static_cast<size_t>(gift)], false);
  engine::SetActive(AmmoBox, false);
  engine::SetActive(UIPanel, false);
}

}  // namespace game
