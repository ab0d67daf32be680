#pragma once
// Small checks shared by the animation file readers (clips, controllers):
// each names the file and the place in it.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine::animjson {

using Json = nlohmann::json;

// A fault in a file: "<what> \"<path>\": <where>: <text>".
struct Fault {
  std::string text;
};

void Require(bool ok, const std::string& where, const std::string& text);
// Only the listed keys may appear.
void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& where);
std::string String(const Json& j, const char* key, const std::string& where, const std::string& fallback = {},
                   bool required = false);
float Number(const Json& j, const char* key, const std::string& where, float fallback);
bool Bool(const Json& j, const char* key, const std::string& where, bool fallback);
const Json* List(const Json& j, const char* key, const std::string& where);

}  // namespace engine::animjson
