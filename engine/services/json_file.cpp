/*
 * Joins ReadFile and ParseJsonText into one step that hands the same limits to both, with one
 * template serving both JSON types; ordered_json keeps an object's keys in file order.
 */
#include "engine/services/json_file.h"

#include <nlohmann/json.hpp>

#include "engine/services/files.h"

namespace engine {

namespace {
template <class J>
bool Read(const std::filesystem::path& path, J& out, std::string& error, const JsonLimits& limits) {
  std::string why;
  const auto text = ReadFile(path, &why, limits.maxBytes);
  if (!text) {
    // ReadFile's reason already holds the path, whereas a parse reason gets it prefixed below.
    error = why;
    return false;
  }
  if (!ParseJsonText(*text, out, why, limits)) {
    error = "\"" + path.string() + "\": " + why;
    return false;
  }
  return true;
}
}  // namespace

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits) {
  return Read(path, out, error, limits);
}
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::ordered_json& out, std::string& error,
                  const JsonLimits& limits) {
  return Read(path, out, error, limits);
}

}  // namespace engine
