// The hazard yard's volumes, walked into by run scripts: the damage zone's
// shared timer, the death pit and the crush volume under the lift. Hits are
// read from the run trace ("player_damage", "player_death", "crush") and
// from the NPC's hit points.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "player/fps_player.h"
#include "world/elevator_crush_collider.h"
#include "world/instant_death_collider.h"
#include "world/hazard_yard_fixture.h"

namespace {

using nlohmann::json;
using zorn_test::HazardYard;

std::vector<double> DamageTimes(const std::vector<json>& lines, const std::string& source) {
  std::vector<double> out;
  for (const json& l : lines)
    if (l["source"] == source) out.push_back(l["t"].get<double>());
  return out;
}

TEST_F(HazardYard, TheDamageZoneDealsOneHitPerDelayToEveryoneInsideTogether) {
  auto* villager = w.Find("Penned Villager")->GetComponent<game::CharacterDamage>();
  ASSERT_TRUE(villager);
  std::vector<double> villagerHits;
  float hp = villager->hitPoints;
  const auto watch = [&] {
    if (villager->hitPoints < hp) villagerHits.push_back(engine::Time::unscaledTime());
    hp = villager->hitPoints;
  };
  // The villager alone first, then the player walks in beside him.
  Play("at 0 send Yard StartAt \"Zone Edge\"\nat 4.1 axis Joystick Move Y -1\nat 4.9 axis Joystick Move Y 0\n", 4.0f,
       watch);
  ASSERT_EQ(villagerHits.size(), 3u) << "at once, 1.75 and 3.5 s";
  EXPECT_NEAR(villagerHits[1] - villagerHits[0], 1.75, 1.5 / 60);
  EXPECT_FLOAT_EQ(villager->hitPoints, 97);
  Play("", 0.1f, watch);
  Play("", 9.0f, watch);
  // With the villager gone the player, in the zone all along, takes them.
  w.Find("Penned Villager")->SetActive(false);
  Play("", 4.0f);
  const auto playerHits = DamageTimes(Lines("player_damage"), "Damage Zone");
  ASSERT_GE(playerHits.size(), 2u) << "at " << Pos().x << " " << Pos().z;
  EXPECT_NEAR(playerHits[1] - playerHits[0], 1.75, 1.5 / 60);
  for (const json& l : Lines("player_damage")) EXPECT_FLOAT_EQ(l["amount"].get<float>(), 1) << l.dump();
  std::vector<double> all = villagerHits;
  all.insert(all.end(), playerHits.begin(), playerHits.end());
  std::sort(all.begin(), all.end());
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_GE(all[i] - all[i - 1], 1.75 - 1e-6) << "hit " << i;
    EXPECT_LT(all[i] - all[i - 1], 1.75 + 1.5 / 60) << "hit " << i;
  }
  EXPECT_EQ(all.size(), 10u) << "one hit per 1.75 s over 17 s, whoever took it";
}

struct PitCase {
  const char* name;
  bool killInvulnerable;
  bool invulnerable;
  bool dies;
};

class DeathPit : public HazardYard, public ::testing::WithParamInterface<PitCase> {};

TEST_P(DeathPit, ThePlayerWalkingInDiesUnlessInvulnerableAndSpared) {
  const PitCase& c = GetParam();
  auto* pit = w.Find("Death Pit")->GetComponent<game::InstantDeathCollider>();
  ASSERT_TRUE(pit);
  pit->killInvulnerable = c.killInvulnerable;
  player->invulnerable = c.invulnerable;
  Play("at 0 send Yard StartAt \"Pit Edge\"\nat 0.3 axis Joystick Move Y 1\nat 2.5 axis Joystick Move Y 0\n", 3.0f);
  const auto hits = DamageTimes(Lines("player_damage"), "Death Pit");
  ASSERT_EQ(hits.size(), 1u) << "one lethal hit on entering";
  EXPECT_EQ(Lines("player_death").size(), c.dies ? 1u : 0u);
  EXPECT_EQ(player->invulnerable, c.invulnerable && !c.killInvulnerable);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathPit,
                         ::testing::Values(PitCase{"KillsTheInvulnerable", true, true, true},
                                           PitCase{"SparesTheInvulnerable", false, true, false},
                                           PitCase{"KillsTheMortal", false, false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HazardYard, ABodyFallingIntoThePitIsSwitchedOffAndAStaticCrateStays) {
  engine::GameObject* falling = w.Find("Falling Crate");
  engine::GameObject* standing = w.Find("Static Crate");
  ASSERT_TRUE(falling && standing);
  Play("", 2.0f);
  EXPECT_FALSE(falling->activeSelf());
  EXPECT_TRUE(standing->activeSelf());
  // A pit placed without a collider made itself a trigger box.
  auto* box = w.Find("Bare Pit")->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isTrigger);
}

// Into the shaft under the lift (high up just now) and out again.
std::string ShaftScript(float inAt, float outAt, float backAt) {
  std::string s = "at 0 send Yard StartAt \"Before Lift Shaft\"\n";
  s += "at " + std::to_string(inAt) + " axis Joystick Move Y 1\n";
  s += "at " + std::to_string(inAt + 0.9f) + " axis Joystick Move Y 0\n";
  s += "at " + std::to_string(outAt) + " axis Joystick Move Y -1\n";
  s += "at " + std::to_string(outAt + 0.9f) + " axis Joystick Move Y 0\n";
  if (backAt > 0) {
    s += "at " + std::to_string(backAt) + " axis Joystick Move Y 1\n";
    s += "at " + std::to_string(backAt + 0.9f) + " axis Joystick Move Y 0\n";
  }
  return s;
}

TEST_F(HazardYard, TheLiftCrushesAPlayerWalkingUnderIt) {
  Play(ShaftScript(0.3f, 10, 0), 2.0f);
  ASSERT_EQ(Lines("crush").size(), 1u);
  EXPECT_EQ(Lines("player_death").size(), 1u);
  const auto hits = DamageTimes(Lines("player_damage"), "Lift Crush");
  ASSERT_EQ(hits.size(), 1u);
}

struct CrushCase {
  const char* name;
  float outAt;  // the crush comes some 0.6 s after walking in at 0.3
  bool rearmed;
};

class CrushRearm : public HazardYard, public ::testing::WithParamInterface<CrushCase> {};

TEST_P(CrushRearm, AnInvulnerablePlayerSurvivesAndItRearmsOnlyWhenHeLeavesASecondAfter) {
  auto* crush = w.Find("Lift Crush")->GetComponent<game::ElevatorCrushCollider>();
  ASSERT_TRUE(crush);
  player->invulnerable = true;
  Play(ShaftScript(0.3f, GetParam().outAt, GetParam().outAt + 1.5f), 1.5f);
  EXPECT_TRUE(crush->fxPlayed);
  EXPECT_TRUE(player->invulnerable) << "the crush leaves it alone";
  Play("", GetParam().outAt + 0.8f - 1.5f);
  EXPECT_EQ(crush->fxPlayed, !GetParam().rearmed) << "out of the shaft";
  Play("", 1.6f);
  EXPECT_EQ(Lines("crush").size(), GetParam().rearmed ? 2u : 1u);
  EXPECT_EQ(Lines("player_death").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrushRearm,
                         ::testing::Values(CrushCase{"LeavingLate", 2.5f, true},
                                           CrushCase{"LeavingAtOnce", 0.9f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
