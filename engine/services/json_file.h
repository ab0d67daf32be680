#pragma once
// Reads a JSON file through the one bounded reading path (json_text.h): a
// regular file within the size limit, then parsed within the nesting and
// number limits. Errors name the file: "\"PATH\": line 3, column 7: ...".
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/json_text.h"

namespace engine {

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits = {});
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::ordered_json& out, std::string& error,
                  const JsonLimits& limits = {});

}  // namespace engine
