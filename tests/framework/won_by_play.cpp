#include "won_by_play.h"

#include <nlohmann/json.hpp>

#include "support/trace_reader.h"

namespace frameworktest {

std::string NotWonByPlay(const std::vector<nlohmann::json>& lines) {
  for (const nlohmann::json& s : testsupport::OfKind(lines, "script")) {
    const std::string action = s["action"];
    // A player's inputs: a finger, the sticks and buttons, keys and the pad.
    if (action == "tap" || action == "axis" || action == "press" || action == "release" || action == "key" ||
        action == "pad" || action == "quit")
      continue;
    return "a scripted " + action + " of " + s["name"].get<std::string>();
  }
  for (const nlohmann::json& e : testsupport::OfKind(lines, "game_event")) {
    if (e["event"] != "TaskComplete") continue;
    const std::string source = e["source"];
    if (source == "demo" || source == "none") return "an objective completed by " + source;
  }
  return {};
}

}  // namespace frameworktest
