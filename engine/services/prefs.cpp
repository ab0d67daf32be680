#include "engine/services/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

struct Store {
  bool loaded = false;
  Json data = Json::object();
};
Store& S() {
  static Store s;
  return s;
}
// Values are numbers and strings; a little nesting is tolerated in a file
// edited by hand, since it is written back as it was.
constexpr size_t kMaxPrefsBytes = size_t{4} << 20;
constexpr int kMaxPrefsDepth = 16;

std::filesystem::path FilePath() { return Application::dataPath() / Prefs::kFileName; }

Json& Data() {
  Store& s = S();
  if (!s.loaded) {
    // Set before reading, so a file that fails to load is tried once and not on every access.
    s.loaded = true;
    s.data = Json::object();
    RemoveStaleTemporaries(FilePath());
    if (FileExists(FilePath())) {
      std::string why;
      Json parsed;
      JsonLimits limits;
      limits.maxBytes = kMaxPrefsBytes;
      limits.maxDepth = kMaxPrefsDepth;
      auto text = ReadFile(FilePath(), &why, limits.maxBytes);
      if (text && ParseJsonText(*text, parsed, why, limits) && !parsed.is_object()) why = "not an object";
      if (text && parsed.is_object()) {
        s.data = std::move(parsed);
      } else {
        // Keep the damaged file for inspection; start with no preferences.
        Log::Warning("Preferences file \"" + FilePath().string() + "\": " + why);
        Log::Warning("Preferences file \"" + FilePath().string() + "\" is not valid JSON; kept as prefs.json.bad");
        // Moved out of the way because the next Save writes to prefs.json and would otherwise
        // replace the damaged content.
        RenameFile(FilePath(), FilePath().string() + ".bad");
      }
    }
  }
  return s.data;
}

void Save() {
  std::string why;
  // Text not in UTF-8 is written with replacement characters rather than thrown on.
  if (!WriteFileAtomic(FilePath(), Data().dump(2, ' ', false, Json::error_handler_t::replace) + "\n", &why)) Log::Error("Preferences not saved: " + why);
}
}  // namespace

// A value stored as 3.0 is not a JSON integer and gives the fallback; the range is tested before
// the conversion to int.
int Prefs::GetInt(std::string_view key, int fallback) {
  const Json& d = Data();
  auto it = d.find(std::string(key));
  return it != d.end() && it->is_number_integer() && FitsInt(it->get<double>()) ? it->get<int>() : fallback;
}
// Integers are accepted too, so a key set with SetInt to 3 reads back here as 3.0.
float Prefs::GetFloat(std::string_view key, float fallback) {
  const Json& d = Data();
  auto it = d.find(std::string(key));
  return it != d.end() && it->is_number() && FitsFloat(it->get<double>()) ? it->get<float>() : fallback;
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  const Json& d = Data();
  auto it = d.find(std::string(key));
  return it != d.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}
void Prefs::SetInt(std::string_view key, int value) {
  Data()[std::string(key)] = value;
  Save();
}
void Prefs::SetFloat(std::string_view key, float value) {
  Data()[std::string(key)] = value;
  Save();
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  Data()[std::string(key)] = std::string(value);
  Save();
}
bool Prefs::HasKey(std::string_view key) { return Data().contains(std::string(key)); }
void Prefs::DeleteKey(std::string_view key) {
  Data().erase(std::string(key));
  Save();
}
// Data() still loads first, so a damaged file is moved aside before the empty object is written.
void Prefs::DeleteAll() {
  Data() = Json::object();
  Save();
}
// The old values stay in memory until the next access replaces them; a change whose save failed is
// lost then.
void Prefs::Reload() { S().loaded = false; }

}  // namespace engine
