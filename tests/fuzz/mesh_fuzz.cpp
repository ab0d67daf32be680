// The glTF mesh reader from any bytes: the first byte picks a text (.gltf)
// or binary (.glb) file, the rest is the file. Beside it lie a small buffer
// file and a pipe, which a buffer's uri may name. Any input gives a mesh
// within the reader's budgets, its arrays of one length and its indices
// inside them, or the placeholder with one short error.
#include <sys/stat.h>

#include <fstream>

#include "engine/render/mesh.h"
#include "engine/services/application.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    fuzzsupport::QuietLog();
    const std::filesystem::path assets = fuzzsupport::PrivateFolder("mesh");
    std::filesystem::create_directories(assets / "meshes");
    engine::Application::SetAssetsPath(assets);
    // Three positions of a triangle, then its three 16-bit indices.
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t idx[4] = {0, 1, 2, 0};
    std::ofstream bin(assets / "meshes/tri.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
    bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
    ::mkfifo((assets / "meshes/pipe.bin").c_str(), 0600);
    return assets / "meshes";
  }();
  if (size == 0) return 0;
  const std::filesystem::path file = folder / ((data[0] & 1) ? "fuzz.glb" : "fuzz.gltf");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const auto mesh = engine::Mesh::ReadGltf(file.string());
  FUZZ_CHECK(mesh);
  FUZZ_CHECK(mesh->error.size() < 1000);
  FUZZ_CHECK(mesh->positions.size() <= (size_t{1} << 20));
  FUZZ_CHECK(mesh->normals.size() == mesh->positions.size());
  FUZZ_CHECK(mesh->uvs.size() == mesh->positions.size());
  FUZZ_CHECK(mesh->colors.size() == mesh->positions.size());
  FUZZ_CHECK(mesh->indices.size() % 3 == 0);
  FUZZ_CHECK(!mesh->indices.empty());
  for (uint32_t i : mesh->indices) FUZZ_CHECK(i < mesh->positions.size());
  return 0;
}
