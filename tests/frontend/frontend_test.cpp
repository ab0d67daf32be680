/*
 * Gives each front-end test an empty data folder of its own and registers the component types,
 * then removes the folder afterwards; helpers read files and the save back.
 */
#include "frontend_test.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"

namespace frontendtest {
namespace fs = std::filesystem;

void FrontendTest::SetUp() {
  app::RegisterTypes();
  static int counter = 0;
  // The process id separates parallel runs, the counter the tests within one.
  dataDir = fs::temp_directory_path() / ("zorn-frontend-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  engine::Application::SetDataPath(dataDir);
}

void FrontendTest::TearDown() {
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  fs::remove_all(dataDir, ec);
}

game::SaveData FrontendTest::Saved() const {
  game::SaveData record;
  std::string why;
  EXPECT_TRUE(game::ReadSaveJson(ReadText(SavePath()), record, why)) << why;
  return record;
}

std::string ReadText(const fs::path& p) {
  // Binary mode keeps PNG bytes intact; an unopened file yields an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace frontendtest
