/*
 * Finds installed font files by face name and keeps each face in the ImGui atlas at two sizes.
 * Init loads the two standard faces; Get answers at once with what is loaded and queues an unknown
 * name, which LoadRequested adds later, between frames. Pick chooses the size and falls back to
 * the built-in font.
 */
#include "app/ui_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace app {

namespace {
constexpr float kSmall = 22, kLarge = 64;

// Order matters, since the search stops at the first match: the user's own font directories win
// over the system ones.
std::vector<std::filesystem::path> FontRoots() {
  std::vector<std::filesystem::path> roots;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) roots.emplace_back(std::filesystem::path(xdg) / "fonts");
  if (const char* home = std::getenv("HOME"); home && *home) roots.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  roots.emplace_back("/usr/share/fonts");
  return roots;
}
}  // namespace

std::string FindFontFile(std::string_view face) {
  namespace fs = std::filesystem;
  for (const fs::path& root : FontRoots()) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // Errors go to ec instead of throwing; one ends the walk of this root and the next root is
    // tried.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const fs::path& p = it->path();
      const std::string ext = p.extension().string();
      // The match is exact and case-sensitive, for the name as well as the extension.
      if ((ext == ".ttf" || ext == ".otf") && p.stem() == face) return p.string();
    }
  }
  return {};
}

void UiFonts::Init() {
  ImGuiIO& io = ImGui::GetIO();
  fallback_ = io.Fonts->AddFontDefault();
  faces_.reserve(16);  // faces keep their addresses
  faces_.push_back({"DejaVuSans"});
  faces_.push_back({"DejaVuSans-Bold"});
  regular_ = &faces_[0];
  bold_ = &faces_[1];
  for (Face& f : faces_) Load(f);
}

bool UiFonts::Load(Face& f) {
  const std::string file = FindFontFile(f.name);
  ImGuiIO& io = ImGui::GetIO();
  if (!file.empty()) {
    f.small = io.Fonts->AddFontFromFileTTF(file.c_str(), kSmall);
    // A face needs both sizes: if either fails it is marked missing, which Pick answers with the
    // fallback.
    f.large = f.small ? io.Fonts->AddFontFromFileTTF(file.c_str(), kLarge) : nullptr;
  }
  if (!f.small || !f.large) {
    f.missing = true;
    engine::Log::Warning("Font \"" + f.name + "\" is not installed; text uses the built-in font");
    return false;
  }
  return true;
}

UiFonts::Face* UiFonts::Find(std::string_view name) {
  for (Face& f : faces_)
    if (f.name == name) return &f;
  return nullptr;
}

ImFont* UiFonts::Pick(const Face* f, float pixels) const {
  if (!f || f->missing || !f->small) return fallback_;
  // The border is 22 * 1.3 = 28.6 pixels, so 28 scales the small font up and 30 scales the large
  // one down.
  return pixels <= kSmall * 1.3f ? f->small : f->large;
}

ImFont* UiFonts::Get(std::string_view face, float pixels) {
  if (face.empty()) return Regular(pixels);
  if (Face* f = Find(face)) return Pick(f, pixels);
  // Loaded and queued faces together stay within the reserved capacity, so push_back never moves
  // the faces that regular_ and bold_ point to. Names beyond that get the regular face.
  if (std::find(requested_.begin(), requested_.end(), face) == requested_.end() && faces_.size() + requested_.size() < faces_.capacity())
    requested_.emplace_back(face);
  return Regular(pixels);
}

bool UiFonts::LoadRequested() {
  if (requested_.empty()) return false;
  for (const std::string& name : requested_) {
    // A face that fails to load is kept too, so Find meets it next time and it is not queued or
    // warned about again.
    faces_.push_back({name});
    Load(faces_.back());
  }
  requested_.clear();
  return true;
}

}  // namespace app
