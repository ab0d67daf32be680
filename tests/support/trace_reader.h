#pragma once
// Reads a run trace back: one JSON object a line.
#include <nlohmann/json_fwd.hpp>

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

// The `source` of every `game_event` line of one event ("TaskComplete",
// "GameLoose"), in trace order: who completed each objective, who lost.
std::vector<std::string> EventSources(const std::vector<nlohmann::json>& lines, std::string_view event);

// Ends the frame being traced (so its lines are written), then the lines of
// one kind from the trace file.
std::vector<nlohmann::json> FlushedLinesOfKind(const std::filesystem::path& file, std::string_view kind);

// A line's kind and its leading text field, e.g. "game_event TaskComplete",
// "scene MainMenu", "screen_button Canvas/Play".
std::string Sig(const nlohmann::json& line);
// `expected` signatures appear in the trace in this order (other lines may
// come between); a test failure names the first one missing.
void ExpectInOrder(const std::vector<nlohmann::json>& lines, const std::vector<std::string>& expected);

}  // namespace testsupport
