#pragma once
// Triangle meshes as assets. A mesh field in a scene names either a
// built-in primitive ("Box", "Sphere", "Capsule", "Cylinder", "Plane") or a
// glTF 2.0 file under assets/ (".gltf" with embedded or side-by-side
// buffers, or ".glb"). A file's meshes are read from its default scene with
// their node transforms baked in, each primitive's base colour kept as a
// vertex colour; only triangle lists are used.
//
// Built-in sizes: the box is 1 x 1 x 1 and the sphere 1 across, both
// centred; the capsule (radius 0.5) and the cylinder (diameter 1) stand 2
// high along Y, centred; the plane is 10 x 10 in X and Z facing +Y.
//
// A missing file fails the scene load like any missing asset. A file that is
// there but cannot be read gives a mesh with `error` set and the box as its
// shape: the renderer using it says so once, naming the object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/physics/bounds.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane };

struct Mesh {
  std::string path;  // as written in the scene (a primitive's name for built-ins)
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Vector4> colors;  // per vertex, white unless the file says otherwise
  std::vector<uint32_t> indices;  // triangle list
  Bounds bounds;                  // local space
  std::string error;              // why the file could not be read (placeholder shape)

  size_t triangleCount() const { return indices.size() / 3; }
  void RecalculateBounds();

  // The shared built-in mesh.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  // A built-in by name ("Box", ...), or a file; null with the reason when
  // the path is refused or the file missing. Files are read once per path.
  static std::shared_ptr<const Mesh> Load(const std::string& path, std::string& why);
  // Reads a glTF file from disk (tests, tools): on failure `error` is set.
  static std::shared_ptr<Mesh> ReadGltf(const std::string& file);
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Mesh> {
  static std::shared_ptr<const Mesh> Load(const std::string& path, std::string& why) { return Mesh::Load(path, why); }
  static std::string PathOf(const Mesh& m) { return m.path; }
};

}  // namespace engine
