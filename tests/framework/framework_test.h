#pragma once
// Shared set-up of the framework tests: a fresh data folder per test (the
// process-wide state starts fresh before every test, see test_main.cpp); and
// two small components the fixtures use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "framework/level_controller.h"
#include "framework/level_data.h"

namespace frameworktest {

// Stands in for the level controller: records what GameManager asks of it.
class RecordingController : public engine::Component, public game::LevelController {
 public:
  static constexpr const char* kTypeName = "RecordingController";
  std::vector<std::string> calls;
  void OnLevelCheck(int reasonIndex) override { calls.push_back("OnLevelCheck(" + std::to_string(reasonIndex) + ")"); }
  void SwitchPlayer(int index, bool isActive) override {
    calls.push_back("SwitchPlayer(" + std::to_string(index) + ", " + (isActive ? "true" : "false") + ")");
  }
};

// Carries level definitions the way the level controller does, so a scene
// file can describe levels.
class LevelBook : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelBook";
  static void Reflect(engine::TypeBuilder<LevelBook>& t);
  game::Scenes PreviousScene = game::Scenes::SplashScreen;
  game::Scenes NextScene = game::Scenes::SplashScreen;
  std::vector<game::Player_Attributes> Players;
  game::Game_Dialogues Game_Elements;
  game::SFX_Objects SFX_Elements;
  std::vector<game::Level_Data> Levels;
  std::vector<game::GameOver> States;
};

// Engine, game and test component types.
void RegisterTypes();

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path SavePath() const { return dataDir / "SavedGame.json"; }
  std::filesystem::path dataDir;
};

std::string ReadText(const std::filesystem::path& p);
void WriteText(const std::filesystem::path& p, const std::string& text);
// Assets of the framework fixtures (tests/fixtures/framework_assets).
std::string FixtureAssets();

}  // namespace frameworktest
