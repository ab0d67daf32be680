#pragma once
// Sprite fields in scene files: a path under assets/. Included by the files
// that declare a sprite field.
#include <memory>
#include <string>

#include "engine/services/resources.h"

namespace engine {

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Sprite> {
  static std::shared_ptr<const Sprite> Load(const std::string& path, std::string& why) {
    auto s = Resources::LoadSprite(path);
    if (!s) why = "no such sprite";
    return s;
  }
  static std::string PathOf(const Sprite& s) { return s.path; }
};

}  // namespace engine
