/*
 * Checked readers for the JSON of animation assets. The value readers look up a key, check its
 * type and return the value, or a fallback or null when the key is absent. Failed checks go
 * through Require, which throws a Fault carrying the place and the problem.
 */
#include "engine/animation/asset_json.h"

#include <nlohmann/json.hpp>

namespace engine::animjson {

void Require(bool ok, const std::string& where, const std::string& text) {
  if (!ok) throw Fault{where.empty() ? text : where + ": " + text};
}

void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& where) {
  // Needs an object, so callers check is_object first: key() works only on object iterators.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known |= it.key() == k;
    Require(known, where, "unknown key \"" + it.key() + "\"");
  }
}

std::string String(const Json& j, const char* key, const std::string& where, const std::string& fallback,
                   bool required) {
  auto it = j.find(key);
  if (it == j.end()) {
    Require(!required, where, std::string("\"") + key + "\" is missing");
    return fallback;
  }
  Require(it->is_string(), where, std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

float Number(const Json& j, const char* key, const std::string& where, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  Require(it->is_number(), where, std::string("\"") + key + "\" must be a number");
  const double d = it->get<double>();
  // NaN fails d == d, and the 1e30 bound stays within float range, so the cast below cannot
  // overflow.
  Require(d == d && d < 1e30 && d > -1e30, where, std::string("\"") + key + "\" must be a finite number");
  return static_cast<float>(d);
}

bool Bool(const Json& j, const char* key, const std::string& where, bool fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  Require(it->is_boolean(), where, std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

const Json* List(const Json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return nullptr;
  Require(it->is_array(), where, std::string("\"") + key + "\" must be a list");
  // Points into j, so it is valid only while j lives; null means absent, not empty.
  return &*it;
}

}  // namespace engine::animjson
