#pragma once
// A throw-away assets folder for one test: files are written under a fresh
// temporary directory, the application reads its assets from there, and the
// previous assets folder is restored and the directory removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/services/application.h"

namespace testsupport {

class TempAssets {
 public:
  TempAssets() : previous_(engine::Application::assetsPath()) {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("zorn-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    engine::Application::SetAssetsPath(root_);
  }
  ~TempAssets() {
    engine::Application::SetAssetsPath(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes a file under the assets folder (folders made as needed).
  void Write(std::string_view relative, std::string_view content) const {
    const std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  const std::filesystem::path& path() const { return root_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

}  // namespace testsupport
