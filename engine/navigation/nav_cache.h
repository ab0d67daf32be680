#pragma once
// Built navigation meshes, kept by the key of their input (geometry and
// settings): in memory for the process, and on disk per scene under the
// data folder ("navmesh/<scene>.navmesh"), so an unchanged scene loads its
// mesh instead of building it again. A damaged or outdated file is rebuilt.
// The shipped scenes' meshes come with the assets, read the same way.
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
  // A scene whose walkable geometry differs by what it switches on (one
  // level of several) ships its other meshes beside that one, each named
  // after its key: "navmesh/<scene>.<key, 16 hex digits>.navmesh".
  static std::filesystem::path ShippedFileFor(const std::string& sceneName, uint64_t key);
  // True with `out` filled when the file holds the mesh of `key`; false with
  // `why` otherwise (a missing file leaves `why` empty).
  static bool Load(const std::filesystem::path& file, uint64_t key, NavMeshData& out, std::string& why);
  static bool Save(const std::filesystem::path& file, uint64_t key, const NavMeshData& data, std::string& error);
  // The mesh part of a file (after its magic, version and key), every tile
  // checked before Detour sees it; the fuzz target's way in.
  static bool ReadMesh(const std::string& bytes, NavMeshData& out, std::string& why);
};

}  // namespace engine
