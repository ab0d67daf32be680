#pragma once
// Built navigation meshes, kept by the key of their input (geometry and
// settings): in memory for the process, and on disk per scene under the
// data folder ("navmesh/<scene>.navmesh"), so an unchanged scene loads its
// mesh instead of building it again. A damaged or outdated file is rebuilt.
// The shipped scenes' meshes come with the assets, read the same way. A
// scene whose walkable geometry depends on what it switches on (one part
// of it active at a time) keeps one file per geometry: the first one built
// as "<scene>.navmesh", each other beside it as "<scene>-<key>.navmesh".
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/navigation/nav_builder.h"

namespace engine {

class NavMeshCache {
 public:
  static std::shared_ptr<const NavMeshData> FindInMemory(uint64_t key);
  static void Remember(uint64_t key, std::shared_ptr<const NavMeshData> data);
  static void ForgetAll();  // tests

  static std::filesystem::path FileFor(const std::string& sceneName);
  // The mesh shipped with the assets: "navmesh/<scene>.navmesh" under the
  // assets folder, in the same format.
  static std::filesystem::path ShippedFileFor(const std::string& sceneName);
  // The file beside `file` for the geometry of `key` ("<scene>-<key>.navmesh",
  // the key in 16 hexadecimal digits).
  static std::filesystem::path VariantOf(const std::filesystem::path& file, uint64_t key);
  // True with `out` filled when the file holds the mesh of `key`; false with
  // `why` otherwise (a missing file leaves `why` empty), and `otherGeometry`
  // set when the file is sound but holds the mesh of another key.
  static bool Load(const std::filesystem::path& file, uint64_t key, NavMeshData& out, std::string& why,
                   bool* otherGeometry = nullptr);
  static bool Save(const std::filesystem::path& file, uint64_t key, const NavMeshData& data, std::string& error);
  // The mesh part of a file (after its magic, version and key), every tile
  // checked before Detour sees it; the fuzz target's way in.
  static bool ReadMesh(const std::string& bytes, NavMeshData& out, std::string& why);
};

}  // namespace engine
