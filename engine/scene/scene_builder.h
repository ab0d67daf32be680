#pragma once
// Builds object trees from scene JSON, staged: nothing is awake and nothing
// is in the scene until the caller commits. A failure leaves nothing behind
// and one error naming the file, the object path, the component and the field.
//
// Object entry:
//   {"name": "Door", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//    "components": [{"type": "Spinner", "enabled": true, "speed": 90}],
//    "children": [ ... ]}
// or a template instance, with optional overrides of name, tag, layer,
// active and transform:
//   {"template": "templates/Enemy.json", "name": "Enemy 1", "transform": {...}}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class World;
class Transform;
class GameObject;

struct BuildOptions {
  std::string file;  // for error texts
  // Clone mode: "@index:generation" names a live object outside the copy,
  // and {"copyOf": n} an asset the original holds (assets[n]).
  bool allowExternalRefs = false;
  const std::vector<std::shared_ptr<const void>>* assets = nullptr;
  // Objects one load may create, over every template it places.
  size_t maxObjects = 250000;
};

// `objects` is a JSON array of object entries. On success `roots` holds the
// staged roots (commit them with World::CommitStaged); on failure returns
// false with `error` set and nothing left behind.
bool BuildStaged(World& world, const nlohmann::json& objects, const BuildOptions& options,
                 std::vector<GameObject*>& roots, std::string& error);

// Loads and parses a JSON file under assets/ (templates are cached).
bool LoadJsonAsset(const std::string& path, nlohmann::json& out, std::string& error);
// The same file as a list holding its one entry, read in place from the
// cache (what placing a template or a prefab builds from, copying nothing);
// null with `error` set when the file cannot be read. The list lives as long
// as the process.
const nlohmann::json* CachedJsonAssetList(const std::string& path, std::string& error);

}  // namespace engine
