/*
 * Loads prefab and sprite assets by path, giving null and a reason on failure.
 */
#include "engine/scene/asset_codecs.h"

#include <nlohmann/json.hpp>

#include "engine/scene/scene_builder.h"

namespace engine {

std::shared_ptr<const Prefab> AssetTraits<Prefab>::Load(const std::string& path, std::string& why) {
  nlohmann::json j;
  // The parsed JSON is dropped here; loading it only proves that the file reads and parses.
  if (!LoadJsonAsset(path, j, why)) return nullptr;
  return std::make_shared<Prefab>(Prefab{path});
}

std::shared_ptr<const Sprite> AssetTraits<Sprite>::Load(const std::string& path, std::string& why) {
  auto s = Resources::LoadSprite(path);
  if (!s) why = "no such sprite";
  return s;
}

}  // namespace engine
