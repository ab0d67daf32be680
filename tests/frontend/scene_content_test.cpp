// What the shipped front-end scenes must carry for the screens to work as
// a player expects: entries that fit the save record, ratings that fit the
// bars, name pictures that exist, a model per entry, a playable character
// for every choice, six level buttons and the grenade as the first gift.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/services/application.h"
#include "framework/save_data.h"
#include "controller/zorn_game_controller.h"
#include "frontend/selection_screens.h"
#include "frontend/zorn_level_selection.h"
#include "screen_test.h"

namespace {

class SceneContent : public frontendtest::ScreenTest {
 protected:
  void CheckEntries(const game::SelectionScreen& screen, size_t owned, bool reload) {
    ASSERT_EQ(screen.Players.size(), owned);  // one entry per ownership slot of a new game
    EXPECT_EQ(screen.Players[0].Price, 0);     // the first one is owned from the start
    std::set<std::string> names;
    int lastPrice = -1;
    for (const game::PlayerAttributes& p : screen.Players) {
      SCOPED_TRACE(p.Name);
      EXPECT_TRUE(names.insert(p.Name).second);
      EXPECT_FALSE(p.Info.empty());
      for (int rating : {p.Speed, p.Handling, p.Acceleration}) {
        EXPECT_GE(rating, 0);
        EXPECT_LE(rating, 100);
      }
      if (reload) {
        EXPECT_GT(p.Reload, 0);
        EXPECT_LE(p.Reload, 100);
      }
      EXPECT_GT(p.Price, lastPrice);  // dearer further on
      lastPrice = p.Price;
      ASSERT_TRUE(p.NameImg);
      EXPECT_TRUE(std::filesystem::exists(engine::Application::assetsPath() / (p.NameImg->path + ".png")));
      ASSERT_TRUE(p.PlayerObject);
      EXPECT_EQ(p.PlayerObject->transform().parent(), &screen.players->transform());
    }
  }
};

TEST_F(SceneContent, TheWeaponsFitTheSaveRecord) {
  Open("PlayerSelection");
  auto* screen = Get<game::Zorn_PlayerSelection>("Selection");
  ASSERT_TRUE(screen);
  CheckEntries(*screen, game::SaveData::kNewGameGuns, true);
  EXPECT_TRUE(screen->LoadingSequence);
  EXPECT_EQ(screen->PreviousScene, game::Scenes::LevelSelection);
  EXPECT_EQ(screen->NextScene, game::Scenes::CharacterSelection);
}

TEST_F(SceneContent, TheCharactersFitTheSaveRecordAndTheGameplayScene) {
  Open("CharacterSelection");
  auto* screen = Get<game::Zorn_PlayerSelection1>("Selection");
  ASSERT_TRUE(screen);
  CheckEntries(*screen, game::SaveData::kNewGameCharacters, false);
  EXPECT_EQ(screen->NextScene, game::Scenes::GamePlay);
  const size_t characters = screen->Players.size();
  Open("GamePlay");
  auto* controller = w.FindWithTag("GameController")->GetComponent<game::Zorn_GameController>();
  ASSERT_TRUE(controller);
  EXPECT_GE(controller->Players.size(), characters);  // every choice can be spawned
}

TEST_F(SceneContent, TheLevelSelectionHasSixLevelsAndTheGrenadeFirstAmongTheGifts) {
  Open("LevelSelection");
  auto* screen = Get<game::Zorn_LevelSelection>("Level Selection");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->PlayableLevels, 6);
  EXPECT_TRUE(screen->Locked);
  EXPECT_TRUE(screen->LoadingSequence);
  ASSERT_EQ(screen->LevelButtons.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(screen->LevelButtons[i]->gameObject().name, std::to_string(i + 1));
  ASSERT_GE(screen->Items.size(), 2u);
  EXPECT_EQ(screen->Items[0]->name, "Grenade");
  for (const auto& item : screen->Items) EXPECT_FALSE(item->activeSelf()) << item->name;
  for (const auto& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

}  // namespace
