// The health kit, walked into, and the food and drink, taken with the use
// key, in the armoury.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "player/fps_player.h"
#include "world/armoury_fixture.h"

namespace {

using nlohmann::json;
using zorn_test::Armoury;

// Walks from the start point in front of the kit into it.
constexpr const char* kWalkIntoKit =
    "at 3.4 send Stations StartAt \"At Health Kit\"\n"
    "at 3.6 axis \"Joystick Move Y\" 1\nat 4.6 axis \"Joystick Move Y\" 0\n";

TEST_F(Armoury, AHurtPlayerWalkingIntoTheKitIsHealedAndTheKitAndItsMarkerGo) {
  Own({}, zorn_test::kArmPistol);
  player->hitPoints = 60;
  Play(kWalkIntoKit, 1.8f);
  EXPECT_EQ(player->hitPoints, 85);
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["item"], "health");
  EXPECT_EQ(picks[0]["outcome"], "taken");
  EXPECT_EQ(picks[0]["amount"], 25);
  EXPECT_FALSE(w.FindByPath("Pickups/Health Kit")->activeSelf());
  // The marker left the map in the same frame.
  const auto marks = Lines("minimap");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]["op"], "remove_marker");
  EXPECT_EQ(marks[0]["frame"], picks[0]["frame"]);
  std::vector<std::string> said;
  for (const auto& l : Lines("log"))
    if (std::string(l["text"]).rfind("In Collision", 0) == 0) said.push_back(l["text"]);
  EXPECT_EQ(said, (std::vector<std::string>{"In Collision Player", "In Collision"}));
  EXPECT_EQ(PickupSounds(), std::vector<std::string>{"PickupHealth"});
}

TEST_F(Armoury, APlayerAtFullHealthLeavesTheKitWhereItIs) {
  Own({}, zorn_test::kArmPistol);
  player->hitPoints = player->maximumHitPoints;
  Play(kWalkIntoKit, 1.8f);
  EXPECT_EQ(player->hitPoints, player->maximumHitPoints);
  EXPECT_TRUE(Lines("player_heal").empty());
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["outcome"], "full");
  EXPECT_TRUE(w.FindByPath("Pickups/Health Kit")->activeSelf());
  EXPECT_TRUE(Lines("minimap").empty());
  EXPECT_EQ(PickupSounds(), std::vector<std::string>{"PickupFull"});
}

struct MeterCase {
  const char* name;
  const char* station;
  bool hunger;  // else thirst
  bool meterOn;
  float points, hitPoints;
  float pointsAfter, hitPointsAfter;
  const char* outcome;
};

class MeterItem : public Armoury, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterItem, EasesItsMeterByUpToFifteenAndHealsAtMostToTheMaximum) {
  const MeterCase& c = GetParam();
  Own({}, zorn_test::kArmPistol);
  float& meter = c.hunger ? player->hungerPoints : player->thirstPoints;
  (c.hunger ? player->usePlayerHunger : player->usePlayerThirst) = c.meterOn;
  meter = c.points;
  player->hitPoints = c.hitPoints;
  Play(UseAt(c.station, 3.8f), 0.8f);
  EXPECT_EQ(meter, c.pointsAfter);
  EXPECT_EQ(player->hitPoints, c.hitPointsAfter);
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["item"], c.hunger ? "food" : "drink");
  EXPECT_EQ(picks[0]["outcome"], c.outcome);
  const bool taken = std::string(c.outcome) == "taken";
  EXPECT_EQ(w.FindByPath(std::string("Pickups/") + c.station) == nullptr, taken);
  EXPECT_TRUE(Lines("player_damage").empty()) << "a meal at full health is no hit";
}

// The player's maximum is 200 hit points.
INSTANTIATE_TEST_SUITE_P(
    Pickups, MeterItem,
    ::testing::Values(MeterCase{"FoodEasesTenOfTen", "Ration", true, true, 10, 198, 0, 200, "taken"},
                      MeterCase{"FoodEasesFifteenOfForty", "Ration", true, true, 40, 100, 25, 105, "taken"},
                      MeterCase{"FoodAtFullHealth", "Ration", true, true, 40, 200, 25, 200, "taken"},
                      MeterCase{"FoodWithHungerOff", "Ration", true, false, 40, 100, 40, 100, "full"},
                      MeterCase{"FoodWhenNotHungry", "Ration", true, true, 0, 100, 0, 100, "full"},
                      MeterCase{"DrinkEasesTenOfTen", "Canteen", false, true, 10, 198, 0, 200, "taken"},
                      MeterCase{"DrinkWithThirstOff", "Canteen", false, false, 40, 100, 40, 100, "full"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
