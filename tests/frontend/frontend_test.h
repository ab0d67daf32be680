#pragma once
// Shared set-up of the front-end tests: a fresh run (GameManager and the save
// record as at process start), an empty data folder, an empty log, and every
// component type registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "framework/save_data.h"

namespace frontendtest {

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path SavePath() const { return dataDir / "SavedGame.json"; }
  // The save file read back as a record (a test failure when it is not one).
  game::SaveData Saved() const;
  std::filesystem::path dataDir;
};

std::string ReadText(const std::filesystem::path& p);

}  // namespace frontendtest
