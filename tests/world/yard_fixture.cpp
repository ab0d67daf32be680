#include "world/yard_fixture.h"

#include <nlohmann/json.hpp>

namespace zorn_test {

std::vector<nlohmann::json> BlastYard::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

std::vector<nlohmann::json> BlastYard::LinesFor(const char* kind, const char* field, const std::string& value) const {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& l : Lines(kind))
    if (l.contains(field) && l[field] == value) out.push_back(l);
  return out;
}

std::vector<double> BlastYard::ExplosionTimes(const std::string& object) const {
  std::vector<double> t;
  for (const nlohmann::json& l : LinesFor("explosion", "object", object)) t.push_back(l["t"].get<double>());
  return t;
}

float BlastYard::DamageTo(const std::string& npcPath) const {
  float sum = 0;
  for (const nlohmann::json& l : LinesFor("npc_damaged", "object", npcPath)) sum += l["amount"].get<float>();
  return sum;
}

}  // namespace zorn_test
