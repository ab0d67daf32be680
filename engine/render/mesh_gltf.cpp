// glTF 2.0 files into meshes. glTF is right-handed with the asset's front
// along +Z; our space is left-handed with +Z forward, so X is mirrored and
// each triangle's winding turned to keep its front face.
//
// A file is read within budgets (bytes of the file and its buffers, nodes
// walked, vertices and indices made), so no file, however small or crafted,
// can make the reader take more than a bounded amount of memory and time.
// Buffers outside the file come only from regular files under the assets
// folder (nothing that could block, nothing outside what the game ships).
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <filesystem>

#include "engine/core/json_text.h"
#include "engine/render/mesh.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

namespace engine {

namespace {

// Budgets of one file.
constexpr size_t kMaxMeshBytes = size_t{32} << 20;  // the file and every buffer it reads
constexpr size_t kMaxMeshNodes = 4096;               // nodes walked
constexpr size_t kMaxMeshVertices = size_t{1} << 20;
constexpr size_t kMaxMeshIndices = 3 * kMaxMeshVertices;

namespace fs = std::filesystem;

// What the file system callbacks may read, and how much is left.
struct BufferReads {
  fs::path root;  // the assets folder (or the file's own folder outside it)
  size_t bytesLeft = kMaxMeshBytes;
};

// Anything by that name counts, so that reading it says what is wrong with
// it (a pipe, a folder) rather than that it is missing.
bool BufferFileExists(const std::string& file, void* user) {
  std::error_code ec;
  return IsInFolder(file, static_cast<BufferReads*>(user)->root) && fs::exists(file, ec);
}

std::string SameFilePath(const std::string& file, void*) { return file; }

bool ReadBufferFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
  auto* reads = static_cast<BufferReads*>(user);
  if (!IsInFolder(file, reads->root)) {
    if (err) *err = "outside the assets folder";
    return false;
  }
  std::string why;
  const auto bytes = engine::ReadFile(file, &why, reads->bytesLeft);
  if (!bytes) {
    if (err) *err = why;
    return false;
  }
  reads->bytesLeft -= bytes->size();
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool NoWrites(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Returning true tells tinygltf the image was handled, so a file with images loads without
// decoding them.
bool NoImages(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;  // textures come from the renderer's material, not the file
}

// A full matrix wins; glTF and glm both store it column by column, so the 16 numbers copy straight
// over. Otherwise the result is translation x rotation x scale, with absent parts left as
// identity. glTF lists a quaternion as x, y, z, w while this glm constructor takes w first, hence
// rotation[3] in front.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
    return m;
  }
  glm::mat4 m(1);
  if (n.translation.size() == 3)
    m = glm::translate(m, Vector3(n.translation[0], n.translation[1], n.translation[2]));
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) m = glm::scale(m, Vector3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

class Reader {
 public:
  Reader(const tinygltf::Model& model, Mesh& out) : model_(model), out_(out) {}

  // Every element of an accessor as up to 4 floats each (integers as they
  // are); refused when it holds more than `maxCount` elements.
  bool Fetch(int accessorIndex, int wantComponents, size_t maxCount, std::vector<float>& values,
             std::string& error) const {
    const std::string which = "accessor " + std::to_string(accessorIndex);
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model_.accessors.size()))
      return Fail(error, which + " does not exist");
    const tinygltf::Accessor& a = model_.accessors[accessorIndex];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model_.bufferViews.size()))
      return Fail(error, which + " has no buffer view");
    const tinygltf::BufferView& v = model_.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model_.buffers.size()))
      return Fail(error, "buffer view " + std::to_string(a.bufferView) + " has no buffer");
    const std::vector<unsigned char>& data = model_.buffers[v.buffer].data;
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (comps <= 0 || size <= 0 || (wantComponents && comps != wantComponents))
      return Fail(error, which + " has the wrong type");
    const int stride = a.ByteStride(v);
    if (stride <= 0) return Fail(error, which + " has a bad stride");
    if (a.count > maxCount)
      return Fail(error, which + " has " + std::to_string(a.count) + " elements, more than the " +
                             std::to_string(maxCount) + " the mesh has room for");
    // Each step checked on its own, so no sum or product can wrap around.
    const size_t element = static_cast<size_t>(comps) * static_cast<size_t>(size);
    const bool viewFits = v.byteOffset <= data.size() && v.byteLength <= data.size() - v.byteOffset;
    const bool countFits = a.count == 0 || a.count - 1 <= (data.size() / static_cast<size_t>(stride));
    const size_t span = a.count == 0 || !countFits ? 0 : static_cast<size_t>(stride) * (a.count - 1) + element;
    if (!viewFits || !countFits || a.byteOffset > v.byteLength || span > v.byteLength - a.byteOffset)
      return Fail(error, which + " reaches past the end of its buffer");
    const size_t start = v.byteOffset + a.byteOffset;
    values.resize(a.count * comps);
    for (size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < comps; ++c) {
        const unsigned char* p = data.data() + start + i * stride + c * size;
        float f = 0;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = *p; break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t u; std::memcpy(&u, p, 2); f = u; break; }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); f = static_cast<float>(u); break; }
          default: return Fail(error, "accessor " + std::to_string(accessorIndex) + " has an unsupported component type");
        }
        values[i * comps + c] = f;
      }
    return true;
  }

  bool Primitive(const tinygltf::Primitive& prim, const glm::mat4& m, std::string& error) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // lines and points are not drawn
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return Fail(error, "a primitive has no POSITION");
    std::vector<float> p, n, uv, idx;
    const size_t verticesLeft = kMaxMeshVertices - out_.positions.size();
    if (!Fetch(pos->second, 3, verticesLeft, p, error)) return false;
    const size_t count = p.size() / 3;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
      if (!Fetch(it->second, 3, verticesLeft, n, error)) return false;
      if (n.size() != p.size()) return Fail(error, "NORMAL and POSITION counts differ");
    }
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
      if (!Fetch(it->second, 2, verticesLeft, uv, error)) return false;
      if (uv.size() / 2 != count) return Fail(error, "TEXCOORD_0 and POSITION counts differ");
    }
    const size_t indicesLeft = kMaxMeshIndices - out_.indices.size();
    if (prim.indices >= 0) {
      if (!Fetch(prim.indices, 1, indicesLeft, idx, error)) return false;
    } else {
      if (count > indicesLeft) return Fail(error, "more triangles than the mesh has room for");
      idx.resize(count);
      for (size_t i = 0; i < count; ++i) idx[i] = static_cast<float>(i);
    }
    if (idx.size() % 3 != 0) return Fail(error, "a triangle list has " + std::to_string(idx.size()) + " indices");
    Vector4 color{1, 1, 1, 1};
    if (prim.material >= 0 && prim.material < static_cast<int>(model_.materials.size())) {
      const auto& f = model_.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) color = Vector4(f[0], f[1], f[2], f[3]);
    }
    const glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(m)));
    const uint32_t base = static_cast<uint32_t>(out_.positions.size());
    for (size_t i = 0; i < count; ++i) {
      Vector3 wp = Vector3(m * glm::vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1));
      wp.x = -wp.x;
      out_.positions.push_back(wp);
      Vector3 wn{0, 1, 0};
      if (!n.empty()) {
        wn = normalM * Vector3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
        wn.x = -wn.x;
        if (glm::length(wn) > 0) wn = glm::normalize(wn);
      }
      out_.normals.push_back(wn);
      out_.uvs.push_back(uv.empty() ? Vector2(0, 0) : Vector2(uv[i * 2], uv[i * 2 + 1]));
      out_.colors.push_back(color);
    }
    for (size_t t = 0; t < idx.size(); t += 3) {
      for (int k : {0, 2, 1}) {
        const float v = idx[t + k];
        if (!(v >= 0 && v < static_cast<float>(count))) return Fail(error, "an index points past the vertices");
        out_.indices.push_back(base + static_cast<uint32_t>(v));
      }
    }
    // Without normals: face normals of the triangles, shared per vertex.
    if (n.empty()) {
      for (size_t t = out_.indices.size() - idx.size(); t < out_.indices.size(); t += 3) {
        const uint32_t a = out_.indices[t], b = out_.indices[t + 1], c = out_.indices[t + 2];
        const Vector3 f = glm::cross(out_.positions[b] - out_.positions[a], out_.positions[c] - out_.positions[a]);
        if (glm::length(f) > 0) out_.normals[a] = out_.normals[b] = out_.normals[c] = glm::normalize(f);
      }
    }
    return true;
  }

  bool Node(int index, const glm::mat4& parent, int depth, std::string& error) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size())) return Fail(error, "a node index is out of range");
    if (depth > 64) return Fail(error, "nodes nest too deeply");
    // A node is walked once: the nodes form a tree, and a node named twice
    // (as two children, or by two parents) would copy its whole subtree.
    visited_.resize(model_.nodes.size(), false);
    if (visited_[static_cast<size_t>(index)]) return Fail(error, "node " + std::to_string(index) + " is used twice");
    visited_[static_cast<size_t>(index)] = true;
    if (++nodesWalked_ > kMaxMeshNodes)
      return Fail(error, "more than " + std::to_string(kMaxMeshNodes) + " nodes");
    const tinygltf::Node& node = model_.nodes[index];
    const glm::mat4 m = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size())) return Fail(error, "a node names a missing mesh");
      for (const auto& prim : model_.meshes[node.mesh].primitives)
        if (!Primitive(prim, m, error)) return false;
    }
    for (int child : node.children)
      if (!Node(child, m, depth + 1, error)) return false;
    return true;
  }

 private:
  static bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
  }
  const tinygltf::Model& model_;
  Mesh& out_;
  std::vector<bool> visited_;
  size_t nodesWalked_ = 0;
};

}  // namespace

std::shared_ptr<Mesh> Mesh::ReadGltf(const std::string& file) {
  auto mesh = std::make_shared<Mesh>();
  const size_t slash = file.find_last_of('/');
  const std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
  mesh->name = base.substr(0, base.find_last_of('.'));

  // Buffers beside the file are read from the assets folder only; a file
  // read from elsewhere (a tool, a test) may read buffers beside it.
  BufferReads reads;
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(fs::path(file).parent_path(), ec);
  const fs::path assets = fs::weakly_canonical(Application::assetsPath(), ec);
  reads.root = IsInFolder(dir, assets) ? assets : dir;

  std::string error;
  std::string why;
  const auto bytes = ReadFile(file, &why, kMaxMeshBytes);
  if (!bytes) {
    error = why;
  } else {
    reads.bytesLeft -= bytes->size();
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(NoImages, nullptr);
    loader.SetFsCallbacks({&BufferFileExists, &SameFilePath, &ReadBufferFile, &NoWrites, &reads});
    std::string err, warn;
    const bool binary = file.size() > 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    bool ok = false;
    try {
      const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
      ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned>(bytes->size()),
                                                dir.string())
                  : loader.LoadASCIIFromString(&model, &err, &warn, bytes->data(), static_cast<unsigned>(bytes->size()),
                                               dir.string());
    } catch (const std::exception& e) {
      err = e.what();
    }
    while (!err.empty() && err.back() == '\n') err.pop_back();
    if (!ok) {
      // The library's messages may quote a whole uri: kept short.
      error = "not a readable glTF file" + (err.empty() ? std::string() : ": " + QuotedExcerpt(err, 200));
    } else {
      Reader reader(model, *mesh);
      std::vector<int> roots;
      if (model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()))
        roots = model.scenes[model.defaultScene].nodes;
      else if (!model.scenes.empty())
        roots = model.scenes[0].nodes;
      try {
        for (int r : roots)
          if (!reader.Node(r, glm::mat4(1), 0, error)) break;
      } catch (const std::exception& e) {
        error = std::string("cannot be read: ") + e.what();
      }
      if (error.empty() && mesh->indices.empty()) error = "has no triangles";
    }
  }
  while (!error.empty() && error.back() == '\n') error.pop_back();
  if (!error.empty()) {
    // A placeholder the size of the box.
    const auto box = Primitive(PrimitiveType::Box);
    const std::string name = mesh->name;
    *mesh = *box;
    mesh->name = name;
    mesh->error = error;
  }
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
