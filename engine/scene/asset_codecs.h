/*
 * Lets asset fields of type Prefab and Sprite be loaded from a path and turned back into one.
 */
#pragma once
// How asset fields (templates, sprites) read from scene files.
#include <memory>
#include <string>

#include "engine/scene/clone.h"
#include "engine/services/resources.h"

namespace engine {

// Declared without a body, so using the traits of a type that has no specialization fails to
// compile.
template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Prefab> {
  static std::shared_ptr<const Prefab> Load(const std::string& path, std::string& why);
  static std::string PathOf(const Prefab& p) { return p.path; }
};

template <>
struct AssetTraits<Sprite> {
  static std::shared_ptr<const Sprite> Load(const std::string& path, std::string& why);
  static std::string PathOf(const Sprite& s) { return s.path; }
};

}  // namespace engine
