/*
 * Turns asset paths into files under the assets folder and loads text or sprite records from them.
 * Loading starts at Resolve, which checks the path as text before touching the disk.
 */
#include "engine/services/resources.h"

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

namespace engine {
namespace fs = std::filesystem;

bool Resources::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
  if (path.find('\\') != std::string_view::npos) return false;
  // Whole components are compared, so "a..b" passes while "a/../b" is refused even though it would
  // stay inside.
  const fs::path p(path);
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::string* why) {
  if (!IsSafeRelativePath(path)) {
    if (why) *why = "path " + QuotedExcerpt(path, 200) + " leaves the assets folder";
    Log::Error("Refused resource path \"" + std::string(path) + "\": it leaves the assets folder");
    return std::nullopt;
  }
  const fs::path base = Application::assetsPath() / fs::path(path);
  if (FileExists(base)) return base;
  // The exact name wins, then this order decides: "ui/icon" with both icon.json and icon.png
  // present gives the .json. Extensions are appended, not swapped, so "level.1" is tried as
  // "level.1.json".
  static const char* kExtensions[] = {".json", ".png", ".jpg", ".xml", ".txt", ".wav", ".ogg", ".gltf", ".glb"};
  for (const char* ext : kExtensions) {
    fs::path candidate = base;
    candidate += ext;
    if (FileExists(candidate)) return candidate;
  }
  if (why) *why = "no such file under " + Application::assetsPath().string();
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* why) {
  auto file = Resolve(path, why);
  if (!file) return std::nullopt;
  return ReadFile(*file, why);
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
  auto file = Resolve(path);
  if (!file) return nullptr;
  // Only the file's existence has been checked; no image data is read, and each call makes a new
  // Sprite.
  auto s = std::make_shared<Sprite>();
  s->path = std::string(path);
  s->name = file->stem().string();
  return s;
}

}  // namespace engine
