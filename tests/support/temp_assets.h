#pragma once
// A throw-away assets folder and data folder for one test: files are written
// under a fresh temporary directory, the application is pointed at it, and
// the directory is removed afterwards. Scene and template files are cached
// by asset path for the whole process, so give each fixture scene its own
// name.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/services/application.h"
#include "engine/services/prefs.h"

namespace testing_support {

class TempAssets {
 public:
  TempAssets() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("zorn-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(root_ / "assets");
    std::filesystem::create_directories(root_ / "data");
    engine::Application::SetAssetsPath(root_ / "assets");
    engine::Application::SetDataPath(root_ / "data");
    engine::Prefs::Reload();
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes a file under assets/ (folders made as needed).
  void Write(std::string_view relative, std::string_view content) const { WriteTo(assets() / relative, content); }
  void WriteData(std::string_view relative, std::string_view content) const { WriteTo(data() / relative, content); }

  std::filesystem::path assets() const { return root_ / "assets"; }
  std::filesystem::path data() const { return root_ / "data"; }

 private:
  static void WriteTo(const std::filesystem::path& p, std::string_view content) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  std::filesystem::path root_;
};

}  // namespace testing_support
