#include "frontend/build_settings.h"

#include <nlohmann/json.hpp>
#include <filesystem>
#include <optional>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"

namespace game {

namespace {
struct Cache {
  std::filesystem::path assets;  // the folder the settings were read from
  std::optional<BuildSettings> settings;
};
// A function-local static is built on the first call, so the cache does not depend on the order in
// which other statics are initialised.
Cache& Cached() {
  static Cache c;
  return c;
}

BuildSettings Read() {
  BuildSettings s;
  const std::string file = BuildSettings::kAsset;
  std::string why;
  const auto text = engine::Resources::LoadText(file, &why);
  if (!text) {
    engine::Log::Error("Build settings " + file + ": " + why);
    return s;
  }
  nlohmann::json j;
  // Text that does not read says why first, then that there is no object.
  if (!engine::ParseJsonText(*text, j, why)) engine::Log::Error("Build settings " + file + ": " + why);
  if (!j.is_object()) {
    engine::Log::Error("Build settings " + file + ": not a JSON object");
    return s;
  }
  const std::pair<const char*, std::string*> keys[] = {
      {"packageId", &s.packageId}, {"storePage", &s.storePage}, {"privacyPolicy", &s.privacyPolicy}, {"terms", &s.terms}};
  // Keys are checked one by one: a missing or mistyped key leaves only its own string empty, and
  // the others still load.
  for (const auto& [key, into] : keys) {
    const auto it = j.find(key);
    if (it == j.end()) {
      engine::Log::Error("Build settings " + file + ": \"" + key + "\" is missing");
    } else if (!it->is_string()) {
      engine::Log::Error("Build settings " + file + ": \"" + key + "\" is not a string");
    } else {
      *into = it->get<std::string>();
    }
  }
  return s;
}

// Plain ASCII ranges keep the result independent of the locale. The accepted characters need no
// percent-encoding in a query, which is why StorePageAddress can append the identifier unchanged.
bool IsPackageId(const std::string& id) {
  if (id.empty()) return false;
  for (const char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
      return false;
  return true;
}
}  // namespace

// The reference points into the cache, so a caller must not keep it across Reload or a change of
// assets folder.
const BuildSettings& BuildSettings::Get() {
  Cache& c = Cached();
  if (!c.settings || c.assets != engine::Application::assetsPath()) {
    c.assets = engine::Application::assetsPath();
    c.settings = Read();
  }
  return *c.settings;
}

void BuildSettings::Reload() { Cached().settings.reset(); }

std::string BuildSettings::StorePageAddress() const {
  if (storePage.empty()) return {};
  if (!IsPackageId(packageId)) {
    engine::Log::Error("Build settings " + std::string(kAsset) + ": the package identifier \"" + packageId +
                       "\" may hold only letters, digits, '.' and '_'");
    return {};
  }
  return StorePageOf(packageId);
}

std::string BuildSettings::StorePageOf(std::string_view bundleId) const {
  if (storePage.empty()) return {};
  const char joint = storePage.find('?') == std::string::npos ? '?' : '&';
  return storePage + joint + "id=" + std::string(bundleId);
}

void OpenAddress(std::string_view address, std::string_view what) {
  if (address.empty()) {
    engine::Log::Warning("No address for " + std::string(what) + " in the build settings");
    return;
  }
  engine::Application::OpenURL(address);
}

}  // namespace game
