#pragma once
// What a run's trace gives away about how its level was won: a win by play
// has only a player's inputs among its script lines and no objective
// completed by the debug object or by nobody.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/trace_reader.h"

namespace frameworktest {

// Empty when the run's objectives were all completed by play; otherwise
// what gave it away.
inline std::string NotWonByPlay(const std::vector<nlohmann::json>& lines) {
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
