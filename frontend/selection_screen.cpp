#include "frontend/selection_screen.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/screen_trace.h"
#include "frontend/trace_kinds.h"

namespace game {

void PlayerAttributes::Reflect(engine::StructBuilder<PlayerAttributes>& s) {
  s.field("Name", &PlayerAttributes::Name)
      .field("Info", &PlayerAttributes::Info)
      .field("PlayerObject", &PlayerAttributes::PlayerObject)
      .field("Speed", &PlayerAttributes::Speed)
      .field("Handling", &PlayerAttributes::Handling)
      .field("Acceleration", &PlayerAttributes::Acceleration)
      .field("Reload", &PlayerAttributes::Reload)
      .field("Locked", &PlayerAttributes::Locked)
      .field("LevelRequired", &PlayerAttributes::LevelRequired)
      .field("Price", &PlayerAttributes::Price)
      .field("NameImg", &PlayerAttributes::NameImg);
}

void Selection_Elements::Reflect(engine::StructBuilder<Selection_Elements>& s) {
  s.field("LoadingScreen", &Selection_Elements::LoadingScreen)
      .field("FillBar", &Selection_Elements::FillBar)
      .field("Speed_Bar", &Selection_Elements::Speed_Bar)
      .field("Handling_Bar", &Selection_Elements::Handling_Bar)
      .field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
      .field("Reload_Bar", &Selection_Elements::Reload_Bar)
      .field("InfoText", &Selection_Elements::InfoText)
      .field("PlayBtn", &Selection_Elements::PlayBtn)
      .field("NextBtn", &Selection_Elements::NextBtn)
      .field("PrevBtn", &Selection_Elements::PrevBtn);
}

void SelectionScreen::OnEnable() {
  // The handler captures this screen, so OnDisable has to unsubscribe before the screen goes away.
  videos_.Subscribe([this] { RewardedVideoCompleted(); });
}

void SelectionScreen::OnDisable() { videos_.Unsubscribe(); }

void SelectionScreen::Start() {
  TraceScreenOpened(*this);
  ResumePlay();
  // Update leaves the bar alone until a load exists, so it is emptied here.
  if (engine::Slider* bar = Selection_UI.FillBar.get()) bar->SetValue(0);
  engine::SetActive(Selection_UI.LoadingScreen, false);
  // This comes before the first use of Owned and UnlockedAll, which refer to the save record that
  // initialisation sets up.
  if (!GameManager::Instance().Initialized) InitializeGame();
  if (Players.size() > Owned().size())
    engine::Log::Warning(typeName() + " on \"" + gameObject().Path() + "\": " + std::to_string(Players.size()) +
                         " entries but the save record knows " + std::to_string(Owned().size()) +
                         "; the others count as not owned");
  if (!UnlockedAll()) ShowUnlockWidgets();
  GetPlayerInfo();
  UpdateCoins();
  OpeningAds();
}

void SelectionScreen::Update() { ShowLoadProgress(async.get(), Selection_UI.FillBar.get()); }

void SelectionScreen::InitializeGame() { game::InitializeGame(); }

// The scene may list more entries than the record has flags for; the bounds test makes the extra
// ones count as not owned.
bool SelectionScreen::IsOwned(size_t entry) const {
  const std::vector<bool>& owned = Owned();
  return entry < owned.size() && owned[entry];
}

namespace {
void Fill(const engine::Ref<engine::Image>& bar, int rating) {
  // The cast comes before the division: a rating of 75 fills 0.75, where integer division would
  // give 0.
  if (engine::Image* i = bar.get()) i->SetFillAmount(static_cast<float>(rating) / 100.0f);
}
}  // namespace

// Redraws the widgets from `current` and the ownership list without changing either, so it can be
// repeated freely and must follow a change to them.
void SelectionScreen::GetPlayerInfo() {
  for (size_t i = 0; i < Players.size(); ++i)
    engine::SetActive(Players[i].PlayerObject, static_cast<int>(i) == current);
  // An empty list fails this test even with `current` at 0, which disables the play button and
  // keeps the code from indexing the list.
  const bool inList = current >= 0 && current < static_cast<int>(Players.size());
  if (inList) {
    PlayerAttributes& entry = Players[static_cast<size_t>(current)];
    Fill(Selection_UI.Speed_Bar, entry.Speed);
    Fill(Selection_UI.Handling_Bar, entry.Handling);
    Fill(Selection_UI.Acceleration_Bar, entry.Acceleration);
    if (HasReloadBar()) Fill(Selection_UI.Reload_Bar, entry.Reload);
    if (engine::Image* name = NameSpriet.get()) name->sprite = entry.NameImg;
    if (engine::Text* price = Price.get()) price->text = std::to_string(entry.Price);
    const bool owned = IsOwned(static_cast<size_t>(current));
    // Locked is only a copy of the save record's answer for the shown entry; entries not yet
    // browsed keep their scene value.
    entry.Locked = !owned;
    if (engine::Button* play = Selection_UI.PlayBtn.get()) play->interactable = owned;
    // The button is hidden for an owned entry. For others the comparison is strict: at a price of
    // 500, a balance of 500 leaves it disabled and 501 enables it. Without a save record it is
    // disabled.
    engine::SetActive(BuyBtn, !owned);
    if (!owned)
      if (engine::GameObject* buy = BuyBtn.get())
        if (engine::Button* b = buy->GetComponent<engine::Button>())
          b->interactable = SaveData::Instance && SaveData::Instance->Coins > entry.Price;
  } else if (engine::Button* play = Selection_UI.PlayBtn.get()) {
    play->interactable = false;  // nothing to continue with
  }
  engine::SetActive(Selection_UI.PrevBtn, current > 0);
  // The size is cast before subtracting, so an empty list gives -1 and not a huge unsigned number.
  // With three entries, Next is hidden at index 2 and Previous at index 0.
  engine::SetActive(Selection_UI.NextBtn, current < static_cast<int>(Players.size()) - 1);
}

void SelectionScreen::UpdateCoins() { ShowCoins(coins); }

// The browse buttons are hidden at the ends; a call from elsewhere at an end
// changes nothing.
void SelectionScreen::Next() {
  if (current + 1 >= static_cast<int>(Players.size())) return;
  ++current;
  GetPlayerInfo();
}

void SelectionScreen::Previous() {
  if (current <= 0) return;
  --current;
  GetPlayerInfo();
}

std::string SelectionScreen::CheckFields() const {
  for (size_t i = 0; i < Players.size(); ++i)
    if (Players[i].Price < 0)
      return "Players[" + std::to_string(i) + "].Price is " + std::to_string(Players[i].Price) +
             ": a price cannot be negative";
  return {};
}

void SelectionScreen::Buy() {
  if (current < 0 || current >= static_cast<int>(Players.size())) return;
  InitializeGameOnce();
  std::vector<bool>& owned = Owned();
  const size_t entry = static_cast<size_t>(current);
  // The buy button shows only for an entry not owned that the balance pays
  // for; a message sent by name is held to the same rule.
  if (IsOwned(entry)) return;
  if (!SaveData::Instance->SpendCoins(Players[entry].Price, "purchase")) {
    engine::Log::Warning(typeName() + " on \"" + gameObject().Path() + "\": entry " +
                         std::to_string(entry) + " costs " + std::to_string(Players[entry].Price) + " coins, the balance is " +
                         std::to_string(SaveData::Instance->Coins) + "; not bought");
    return;
  }
  if (owned.size() <= entry) owned.resize(entry + 1, false);
  owned[entry] = true;
  GetPlayerInfo();
  Zorn_SaveLoad::SaveProgress();
  UpdateCoins();
  engine::trace::Emit(kinds::ScreenPurchase, {{"screen", ScreenName(*this)},
                                              {"entry", current},
                                              {"name", Players[entry].Name},
                                              {"price", Players[entry].Price},
                                              {"balance", SaveData::Instance->Coins}});
}

void SelectionScreen::UnlockEveryEntry() {
  InitializeGameOnce();
  // Start reads this flag on later visits and then skips the unlock widgets.
  UnlockedAll() = true;
  std::vector<bool>& owned = Owned();
  // The list only grows here; flags beyond this scene's entries are kept and set as well.
  if (owned.size() < Players.size()) owned.resize(Players.size(), false);
  std::fill(owned.begin(), owned.end(), true);
  GetPlayerInfo();
  Zorn_SaveLoad::SaveProgress();
  engine::trace::Emit(kinds::ScreenUnlock,
                      {{"screen", ScreenName(*this)}, {"what", UnlockName()}, {"level", SaveData::Instance->Level}});
}

void SelectionScreen::PlayLevel() {
  GameManager& gm = GameManager::Instance();
  gm.SessionStatus = 1;
  // Players are numbered from 1, so index 2 becomes player 3.
  gm.CurrentPlayer = current + 1;
  engine::SetActive(players, false);
  if (!gm.selection) engine::SetActive(Selection_UI.LoadingScreen, true);
  // The routine stores the load in this component's `async` after its wait. Until then the pointer
  // is null unless an earlier load set it, and Update leaves the bar unchanged.
  StartRoutine("LevelStart", LoadBehindPanel(SceneName(NextScene), LoadingSequence, &async));
}

void SelectionScreen::BackBtn() {
  // With the flag cleared, a later PlayLevel shows the loading panel unless something sets the
  // flag again.
  GameManager::Instance().selection = false;
  StartRoutine("Back", FadeToScene(SceneName(PreviousScene)));
}

void SelectionScreen::ShowRewardedVideo() { RewardedVideoLink::ShowOrLoad(); }

void SelectionScreen::RewardedVideoCompleted() {
  // The next video is requested at once, so that it may be ready by the next press of the button.
  RewardedVideoLink::Load();
  InitializeGameOnce();
  // The reward is added before saving, so the saved record includes it, and the label is refreshed
  // last.
  SaveData::Instance->AddCoins(VideoReward(), "rewarded_video");
  Zorn_SaveLoad::SaveProgress();
  UpdateCoins();
}

}  // namespace game
