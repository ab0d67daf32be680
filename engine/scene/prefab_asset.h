#pragma once
// Template fields in scene files: a path under assets/. Included by the files
// that declare a template field.
#include <memory>
#include <string>

#include "engine/scene/clone.h"

namespace engine {

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Prefab> {
  static std::shared_ptr<const Prefab> Load(const std::string& path, std::string& why);
  static std::string PathOf(const Prefab& p) { return p.path; }
};

}  // namespace engine
