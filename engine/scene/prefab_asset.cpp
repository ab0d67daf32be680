/*
 * Checks that a template file loads as JSON, then returns a Prefab that keeps only its path.
 */
#include "engine/scene/prefab_asset.h"

#include <nlohmann/json.hpp>

#include "engine/scene/scene_builder.h"

namespace engine {

std::shared_ptr<const Prefab> AssetTraits<Prefab>::Load(const std::string& path, std::string& why) {
  nlohmann::json j;
  if (!LoadJsonAsset(path, j, why)) return nullptr;
  return std::make_shared<Prefab>(Prefab{path});
}

}  // namespace engine
