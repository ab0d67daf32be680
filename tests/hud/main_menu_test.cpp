// The kit menu in the damage lab at 1280 x 720, opened with the menu key and
// pressed by a finger at the places the layout rules give: the boxes and
// buttons where they belong, resume giving back the time scale the key
// froze, the game types with and without their NPC groups, exit, and the
// toggles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/gui/gui_pass.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "hud/main_menu.h"
#include "player/lab_fixture.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace {

using engine::GuiPass;
using engine::Time;
using zorn_test::LabFixture;

// The layout at 1280 x 720: buttons 396.8 x 54 with 10 between, the left
// column at 0.5 x 1280 - 396.8 - 5, the first row at 0.3 x 720.
constexpr float kW = 396.8f, kH = 54, kS = 10;
constexpr float kLeft = 640 - kW - kS / 2, kTop = 216;

engine::Vector2 CellCentre(int row, int column) {
  return {kLeft + column * (kW + kS) + kW / 2, kTop + row * (kH + kS) + kH / 2};
}

class KitMenu : public LabFixture {
 protected:
  void SetUp() override {
    LabFixture::SetUp();
    menu = w.Find("PlayerRig/Camera Object")->GetComponent<game::MainMenu>();
    ASSERT_TRUE(menu);
    w.SetGuiPass([this] { GuiPass::Begin(pointer); }, [] { GuiPass::End(); });
  }
  void TearDown() override {
    engine::Application::ClearQuit();
    LabFixture::TearDown();
  }
  // Plays `seconds` of a run whose menu key goes down at second 1.
  void Begin(float seconds) { Play("at 1 press Main Menu\nat 1.1 release Main Menu\n", seconds); }
  void Open() {
    Begin(1.2f);
    ASSERT_TRUE(menu->enabled());
  }
  // A finger down and up at `at`, a frame each, then a frame without it
  // (the menu drawn as the tap left it).
  void Tap(engine::Vector2 at) {
    pointer = {true, at, true, at, false};
    Frames(1.0f / 60);
    pointer = {true, at, false, at, true};
    Frames(1.0f / 60);
    pointer = {};
    Frames(1.0f / 60);
  }
  void Tap(int row, int column) { Tap(CellCentre(row, column)); }
  // The last pass's control drawn with `text`.
  const engine::GuiCommand* Drawn(std::string_view text) const {
    for (const engine::GuiCommand& c : GuiPass::commands())
      if (GuiPass::TextOf(c) == text) return &c;
    return nullptr;
  }
  std::vector<std::pair<std::string, nlohmann::json>> Ops() const {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const auto& l : Lines("kit_menu")) out.emplace_back(l["op"], l["value"]);
    return out;
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& l : Lines("sound"))
      if (l["object"] == "PlayerRig/Camera Object") out.push_back(l["clip"]);
    return out;
  }

  game::MainMenu* menu = nullptr;
  engine::GuiPointer pointer;
};

void ExpectRect(const engine::GuiCommand* c, float x, float y, float width, float height) {
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->rect.x, x, 0.01f);
  EXPECT_NEAR(c->rect.y, y, 0.01f);
  EXPECT_NEAR(c->rect.width, width, 0.01f);
  EXPECT_NEAR(c->rect.height, height, 0.01f);
}

TEST_F(KitMenu, HidesItselfOnItsFirstFrameAndLaysOutTwoColumnsUnderItsTitle) {
  Begin(0.5f);
  EXPECT_FALSE(menu->enabled());
  EXPECT_EQ(Drawn("Resume Game"), nullptr);
  Frames(0.7f);
  ExpectRect(Drawn(""), kLeft - kS, kTop - kH - kS, 2 * kW + 3 * kS, 6 * (kH + kS));
  ExpectRect(Drawn("Ironvale - Main Menu"), kLeft - kS, kTop - kH - kS, 2 * kW + 3 * kS, kH);
  const char* cells[5][2] = {{"Resume Game", "Give All Weapons"},
                             {"Restart Map", "Invulnerable"},
                             {"Story Mode", "Hunger and Thirst"},
                             {"Faction War", "Free Aim Zooming"},
                             {"Wave Survival", "Exit Game"}};
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(cells[row][column]);
      const engine::GuiCommand* c = Drawn(cells[row][column]);
      ExpectRect(c, kLeft + column * (kW + kS), kTop + row * (kH + kS), kW, kH);
      EXPECT_EQ(c->control, engine::GuiControl::Button);
      EXPECT_EQ(c->fontSize, 32);
    }
}

TEST_F(KitMenu, ResumeGivesBackTheTimeScaleTheKeyFroze) {
  Begin(0.5f);
  Time::SetTimeScale(0.5f);
  Frames(0.7f);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(vitals->menuTime, 0.5f);
  Tap(0, 0);
  EXPECT_FALSE(menu->enabled());
  EXPECT_FALSE(vitals->menuDisplayed);
  EXPECT_FALSE(vitals->paused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  const auto ops = Ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].first, "open");
  EXPECT_EQ(ops[1].first, "resume");
  EXPECT_EQ(ops[2].first, "close");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ButtonClick"});
}

TEST_F(KitMenu, WithoutThreeGroupsTheGameTypesAreGreyAndOnlyBeep) {
  engine::Prefs::SetInt("Game Type", 2);
  Open();
  for (const char* type : {"Story Mode", "Faction War", "Wave Survival"}) {
    const engine::GuiCommand* c = Drawn(type);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->textColor, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << type;
  }
  Tap(2, 0);
  Tap(3, 0);
  EXPECT_EQ(engine::Prefs::GetInt("Game Type", -1), 2);
  EXPECT_TRUE(menu->enabled());
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"MenuBeep", "MenuBeep"}));
  const auto ops = Ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[1].first, "refused");
  EXPECT_EQ(ops[1].second, 0);
  EXPECT_EQ(ops[2].second, 1);
}

TEST_F(KitMenu, WithThreeGroupsItShowsTheStoredOneAndAChoiceIsStoredForTheNextStart) {
  std::vector<engine::GameObject*> groups;
  for (const char* name : {"Story", "Factions", "Waves"}) groups.push_back(w.CreateObject(name));
  menu->NpcGroups.assign(groups.begin(), groups.end());
  engine::Prefs::SetInt("Game Type", 2);
  Open();
  EXPECT_FALSE(groups[0]->activeSelf());
  EXPECT_FALSE(groups[1]->activeSelf());
  EXPECT_TRUE(groups[2]->activeSelf());
  Tap(3, 0);  // "Faction War"
  EXPECT_EQ(engine::Prefs::GetInt("Game Type", -1), 1);
  EXPECT_FALSE(menu->enabled());
  EXPECT_EQ(Time::timeScale(), 1) << "the game is not left frozen without a menu";
  EXPECT_TRUE(groups[2]->activeSelf()) << "the type takes effect when the scene starts again";
  const auto ops = Ops();
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[1].first, "game_type");
  EXPECT_EQ(ops[1].second, 1);
}

TEST_F(KitMenu, ExitResetsTheGameTypeAndQuits) {
  engine::Prefs::SetInt("Game Type", 2);
  Open();
  EXPECT_FALSE(engine::Application::quitRequested());
  Tap(4, 1);
  EXPECT_EQ(engine::Prefs::GetInt("Game Type", -1), 0);
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(KitMenu, TheTogglesSwitchInvulnerabilityHungerAndThirstAndFreeAimAndShowTheirState) {
  const engine::Color on = menu->btnActiveTextColor, off{0.5f, 0.5f, 0.5f, 1};
  Open();
  EXPECT_EQ(Drawn("Invulnerable")->textColor, off);
  Tap(1, 1);
  EXPECT_TRUE(vitals->invulnerable);
  EXPECT_EQ(Drawn("Invulnerable")->textColor, on);
  Tap(1, 1);
  EXPECT_FALSE(vitals->invulnerable);

  vitals->hungerPoints = 40;
  Tap(2, 1);
  EXPECT_TRUE(vitals->usePlayerHunger && vitals->usePlayerThirst);
  EXPECT_EQ(vitals->hungerPoints, 0) << "the meters start empty";
  ASSERT_TRUE(vitals->hungerHud);
  EXPECT_TRUE(vitals->hungerHud->activeInHierarchy()) << "and show, so they run";
  EXPECT_EQ(Drawn("Hunger and Thirst")->textColor, on);
  Tap(2, 1);
  EXPECT_FALSE(vitals->usePlayerHunger || vitals->usePlayerThirst || menu->hungerThirstActive);

  auto* pivot = w.Find("PlayerRig/Camera Object")->GetComponentInChildren<game::WeaponPivot>(true);
  ASSERT_TRUE(pivot);
  const bool zooming = pivot->deadzoneZooming;
  Tap(3, 1);
  EXPECT_NE(pivot->deadzoneZooming, zooming);

  auto* weapons = vitals->weaponObj->GetComponent<game::PlayerWeapons>();
  Tap(0, 1);
  for (int slot = 0; slot < weapons->slotCount(); ++slot) {
    if (game::WeaponBehavior* wb = weapons->WeaponAt(slot)) {
      EXPECT_TRUE(wb->haveWeapon) << slot;
    }
  }

  std::vector<std::string> ops;
  for (const auto& [op, value] : Ops()) ops.push_back(op);
  EXPECT_EQ(ops, (std::vector<std::string>{"open", "invulnerable", "invulnerable", "hunger_thirst", "hunger_thirst",
                                           "free_aim", "give_all"}));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"BulletTimeEnter", "MenuBeep", "ButtonClick", "MenuBeep",
                                                zooming ? "MenuBeep" : "ButtonClick",
                                                zooming ? "MenuBeep" : "ButtonClick", "WeaponReady"}));
}

}  // namespace
