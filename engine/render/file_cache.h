#pragma once
// One copy of each asset file: every renderer and every copy of an object
// loading the same file share what was read the first time, for as long as
// anything holds it.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

template <class T, class Read>
std::shared_ptr<const T> CachedByFile(const std::string& file, const std::string& path, Read read) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const T>> cache;
  std::lock_guard lock(mutex);
  std::weak_ptr<const T>& slot = cache[file];
  if (auto hit = slot.lock()) return hit;
  std::shared_ptr<T> made = read(file);
  made->path = path;
  slot = made;
  return made;
}

}  // namespace engine
