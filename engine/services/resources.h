#pragma once
// Resources by path under assets/. A path that escapes assets/ (absolute, or
// climbing out with "..") is refused with an error. A path may leave out the
// file extension.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Sprite {
  std::string path;  // as asked for, under assets/
  std::string name;  // file stem
};

class Resources {
 public:
  // The file for an asset path, or nullopt (with the reason) when it is
  // refused or missing.
  static std::optional<std::filesystem::path> Resolve(std::string_view path, std::string* why = nullptr);
  static std::optional<std::string> LoadText(std::string_view path, std::string* why = nullptr);
  // Missing sprites give none.
  static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
  static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace engine
