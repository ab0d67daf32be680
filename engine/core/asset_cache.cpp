/*
 * Holds the process-wide map behind AssetCache::Load, with assets of different types stored as
 * untyped shared pointers that still destroy them correctly.
 */
#include "engine/core/asset_cache.h"

#include <map>


namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const void>, std::less<>>& Kept() {
  static std::map<std::string, std::shared_ptr<const void>, std::less<>> kept;
  return kept;
}
// The line break keeps kind and path apart, so two different pairs do not join into one key.
std::string Key(const char* kind, const std::string& path) { return std::string(kind) + "\n" + path; }
}  // namespace

std::shared_ptr<const void> AssetCache::Find(const char* kind, const std::string& path) {
  auto& kept = Kept();
  auto it = kept.find(Key(kind, path));
  return it == kept.end() ? nullptr : it->second;
}

void AssetCache::Keep(const char* kind, const std::string& path, std::shared_ptr<const void> asset) {
  Kept()[Key(kind, path)] = std::move(asset);
}

size_t AssetCache::size() { return Kept().size(); }
// Drops only the cache's own references; assets held elsewhere live on, and a later Load makes a
// separate copy.
void AssetCache::Clear() { Kept().clear(); }

}  // namespace engine
