/*
 * Gives every test built on the fixture its own empty data folder, registers the component types
 * and points the application at the shipped assets, then deletes the folder when the test ends. A
 * fixture that needs other assets sets the assets path again after this set-up. The text helpers
 * open files in binary mode, so what a test reads back can be compared byte for byte.
 */
#include "framework_test.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/engine_types.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"

namespace frameworktest {
namespace fs = std::filesystem;

void LevelBook::Reflect(engine::TypeBuilder<LevelBook>& t) {
  ZORN_FIELD(t, PreviousScene);
  ZORN_FIELD(t, NextScene);
  ZORN_FIELD(t, Players);
  ZORN_FIELD(t, Game_Elements);
  ZORN_FIELD(t, SFX_Elements);
  ZORN_FIELD(t, Levels);
  ZORN_FIELD(t, States);
}

void RegisterTypes() {
  app::RegisterTypes();
  engine::TypeOf<RecordingController>();
  engine::TypeOf<LevelBook>();
}

void FrameworkTest::SetUp() {
  RegisterTypes();
  // Lives as long as the process, so with process id 812 the second test gets
  // "zorn-framework-812-2".
  static int counter = 0;
  dataDir = fs::temp_directory_path() /
            ("zorn-framework-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  // Process ids are reused, so a folder left by an earlier run may already have this name.
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  engine::Application::SetDataPath(dataDir);
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
}

void FrameworkTest::TearDown() {
  std::error_code ec;
  // The error_code form does not throw when the removal fails, so teardown finishes.
  fs::remove_all(dataDir, ec);
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string FixtureAssets() { return std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/framework_assets"; }

}  // namespace frameworktest
