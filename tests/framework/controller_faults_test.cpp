// Configuration faults of a gameplay scene: each is logged with its fixed
// text and the start-up goes on. One fixture scene per fault class.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controller_test.h"
#include "engine/core/log.h"
#include "framework/game_manager.h"

using engine::Log;
using engine::LogLevel;

namespace {

struct FaultCase {
  const char* scene;
  int level, player, session;
  std::vector<std::pair<LogLevel, std::string>> lines;  // every warning and error, in order
  // Start-up went on: the character in control ("" for none) and the instruction shown.
  const char* controlled;
  const char* instruction;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.scene << " at level " << c.level; }

class ConfigurationFaults : public frameworktest::ControllerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ConfigurationFaults, AreLoggedWithTheirTextsAndPlayGoesOn) {
  const FaultCase& c = GetParam();
  Start(c.scene, c.level, c.player, c.session);
  std::vector<std::pair<LogLevel, std::string>> said;
  for (const auto& l : Log::Lines())
    if (l.level != LogLevel::Info) said.emplace_back(l.level, l.text);
  EXPECT_EQ(said, c.lines);
  engine::GameObject* main = C().PlayerMain.get();
  EXPECT_EQ(main ? main->Path() : std::string(), c.controlled);
  EXPECT_EQ(TextAt("Rig/Canvas/HUD/Instruction"), c.instruction);
}

const auto E = LogLevel::Error;
const auto W = LogLevel::Warning;

INSTANTIATE_TEST_SUITE_P(
    Controller, ConfigurationFaults,
    ::testing::Values(
        FaultCase{"FaultNoPlayers", 1, 1, 0, {{E, "No Players have been assigned in the inspector !"}}, "",
                  "Reach the gate"},
        FaultCase{"FaultNoObjectives", 1, 1, 0, {{E, "No Objectives have been defined in the inspector !"}},
                  "Rig/Players/Player 1", ""},
        FaultCase{"FaultEmptyInstruction", 2, 1, 0,
                  {{W, "Please write insctruction for Level->2 Objective->2 in the inspector !"}},
                  "Rig/Players/Player 1", "Find the radio"},
        FaultCase{"FaultNoRewards", 1, 1, 0, {{E, "No Rewards have been defined in the inspector !"}},
                  "Rig/Players/Player 1", "Reach the gate"},
        // The chosen character is checked first, whether it was chosen in the menus or not.
        FaultCase{"ControllerLevels", 2, 4, 0, {{E, "Player->4 has not been assigned in the inspector !"}}, "",
                  "Hold the roof"},
        FaultCase{"FaultPrimaryIndex", 1, 1, 1, {{E, "Player at Index->5 has not been assigned in the inspector !"}},
                  "", "Hold the roof"},
        // Compared with the level's primary index, also when the menus chose another character.
        FaultCase{"FaultSecondaryIsPrimary", 1, 2, 1,
                  {{E, "Secondary player at Index->0 already specified as primary !"}}, "Rig/Players/Player 2",
                  "Hold the roof"},
        FaultCase{"FaultSecondaryIndex", 1, 1, 0, {{E, "Player at Index->7 has not been assigned in the inspector !"}},
                  "Rig/Players/Player 1", "Hold the roof"},
        FaultCase{"FaultNoSecondaries", 1, 1, 0, {{W, "You have not specified any secondary players for Level->1"}},
                  "Rig/Players/Player 1", "Hold the roof"},
        // A level number beyond the list: said once, the level is an empty one.
        FaultCase{"ControllerLevels", 9, 1, 0,
                  {{E, "Level 9 is not defined: the scene holds 4 levels"},
                   {E, "No Objectives have been defined in the inspector !"}},
                  "Rig/Players/Player 1", ""}));

TEST_F(ConfigurationFaults, IndexFaultsStillPlaceTheOthers) {
  // A bad primary index gives nobody control but the secondaries are placed.
  Start("FaultPrimaryIndex", 1);
  EXPECT_EQ(At("Rig/Players/Player 2")->transform().position(), At("Rig/Levels/Level 2/Spawn B")->transform().position());
  EXPECT_FALSE(At("Rig/Players/Player 2")->activeSelf());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Active("Rig/Players/Player " + std::to_string(i)));
}

TEST_F(ConfigurationFaults, AChosenCharacterBeyondTheListPlacesNobody) {
  Start("ControllerLevels", 2, 4, 1);
  EXPECT_NE(At("Rig/Players/Player 1")->transform().position(), At("Rig/Levels/Level 2/Spawn B")->transform().position());
  EXPECT_NE(At("Rig/Players/Player 2")->transform().position(), At("Rig/Levels/Level 2/Spawn")->transform().position());
  EXPECT_FALSE(C().PlayerMain);
}

TEST_F(ConfigurationFaults, ABadSecondaryIndexSkipsOnlyThatSpawn) {
  Start("FaultSecondaryIndex", 1);
  EXPECT_EQ(At("Rig/Players/Player 3")->transform().position(), At("Rig/Levels/Level 2/Spawn B")->transform().position());
}

}  // namespace
