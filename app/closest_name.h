#pragma once
// The valid name nearest to a mistyped one, for "did you mean" hints.
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The candidate with the fewest single-letter edits from `typed` (case
// ignored), or "" when even the nearest needs more than a third of the
// letters changed (then no hint beats a wrong one).
std::string ClosestName(std::string_view typed, const std::vector<std::string>& candidates);

}  // namespace app
