#pragma once
// What a run's trace gives away about how its level was won: a win by play
// has only a player's inputs among its script lines and no objective
// completed by the debug object or by nobody.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace frameworktest {

// Empty when the run's objectives were all completed by play; otherwise
// what gave it away.
std::string NotWonByPlay(const std::vector<nlohmann::json>& lines);

}  // namespace frameworktest
