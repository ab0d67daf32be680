#pragma once
// Loaded assets, kept by kind and path: every field, copy and controller
// naming the same file shares one loaded asset, and the file is read once.
// Failed loads are not kept, so a fixed file loads on the next try. The
// cache empties when the assets folder changes (Application::SetAssetsPath)
// and at the process reset.
//
// Any asset kind with an AssetTraits<T>::Load(path, why) goes through here
// (scene fields do, through their codec).
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

template <class T>
struct AssetTraits;

class AssetCache {
 public:
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& path, std::string& why) {
    if (auto kept = Find(typeid(T).name(), path)) return std::static_pointer_cast<const T>(kept);
    std::shared_ptr<const T> loaded = AssetTraits<T>::Load(path, why);
    if (loaded) Keep(typeid(T).name(), path, loaded);
    return loaded;
  }
  static size_t size();
  // Forgets everything (process reset between tests).
  static void Clear();

 private:
  static std::shared_ptr<const void> Find(const char* kind, const std::string& path);
  static void Keep(const char* kind, const std::string& path, std::shared_ptr<const void> asset);
};

}  // namespace engine
