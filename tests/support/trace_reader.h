#pragma once
// Reads a run trace back: one JSON object a line.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Every line of the trace file, parsed; a line that is not a JSON object
// fails the current test.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file);
std::vector<nlohmann::json> ParseTrace(const std::string& text);

// The lines of one kind.
std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& lines, std::string_view kind);

}  // namespace testsupport
