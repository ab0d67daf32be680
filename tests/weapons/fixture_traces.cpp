// The trace lines the weapons fixtures read back (out of line, so the
// fixture headers need only the JSON type's declaration).
#include <nlohmann/json.hpp>

#include "weapons/effects_fixture.h"
#include "weapons/firing_fixture.h"
#include "weapons/range_fixture.h"

namespace zorn_test {

std::vector<nlohmann::json> EffectsFixture::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

std::vector<nlohmann::json> FiringRange::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

std::vector<nlohmann::json> WeaponsRange::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

std::vector<std::string> WeaponsRange::Selections() const {
  std::vector<std::string> out;
  for (const auto& l : Lines("weapon_selected"))
    out.push_back(std::to_string(l["slot"].get<int>()) + " " + l["reason"].get<std::string>());
  return out;
}

}  // namespace zorn_test
