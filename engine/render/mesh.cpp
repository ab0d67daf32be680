/*
 * Generates the built-in shapes and serves meshes by name or file. Each shape function appends to
 * an empty Mesh through Builder, which settles the winding from the normals, so corners may be
 * listed in either order. MakePrimitive then computes the bounds, and Mesh::Primitive keeps the
 * finished meshes for sharing. Mesh::Load tries the built-in names first and sends other paths
 * through the file cache to the glTF reader.
 */
#include "engine/render/mesh.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "engine/render/file_cache.h"
#include "engine/services/resources.h"

namespace engine {

namespace {

// Front faces: the triangle's (b - a) x (c - a) points along its normal.
class Builder {
 public:
  explicit Builder(Mesh& m) : m_(m) {}
  // Appends to the four per-vertex arrays together, so they stay the same length and one index
  // serves them all; returns that index.
  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    m_.positions.push_back(p);
    m_.normals.push_back(n);
    m_.uvs.push_back(uv);
    m_.colors.emplace_back(1, 1, 1, 1);
    return static_cast<uint32_t>(m_.positions.size() - 1);
  }
  // Swaps b and c when the cross product points against the summed vertex normals, so those must
  // be right before this is called. A zero-area triangle gives a dot product of 0 and keeps its
  // order.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = m_.positions[a];
    const Vector3 facing = glm::cross(m_.positions[b] - pa, m_.positions[c] - pa);
    const Vector3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
    if (glm::dot(facing, n) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  Mesh& m_;
};

void Box(Mesh& m) {
  Builder b(m);
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      // For axis 0 and sign -1, u runs along Y and v along Z, so the corners wind towards +X while
      // n is -X, and Triangle swaps them. Faces share no vertices because their normals differ,
      // which makes 24 in all.
      const Vector3 n = axes[axis] * sign;
      const Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
      const Vector3 c = n * 0.5f;
      const uint32_t i0 = b.Vertex(c - u - v, n, {0, 0}), i1 = b.Vertex(c + u - v, n, {1, 0});
      const uint32_t i2 = b.Vertex(c + u + v, n, {1, 1}), i3 = b.Vertex(c - u + v, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
}

// A sphere of radius r whose upper half is raised by `stretch` and lower half
// lowered by it (a capsule when stretch > 0).
void RoundBody(Mesh& m, float r, float stretch) {
  Builder b(m);
  const int seg = 24, rings = 16;
  const float pi = glm::pi<float>();
  std::vector<uint32_t> prev, cur;
  for (int i = 0; i <= rings; ++i) {
    // Two equator rows for a capsule, so the straight part has its own quads.
    for (int half = 0; half < ((stretch > 0 && i == rings / 2) ? 2 : 1); ++half) {
      const float phi = pi * static_cast<float>(i) / rings;  // 0 at the top
      const float y = std::cos(phi), ring = std::sin(phi);
      // With 16 rings the equator is i = 8. A capsule visits it twice, lifted first by +stretch
      // and then by -stretch, so with r and stretch both 0.5 the straight side spans y = 0.5 to
      // -0.5 and the top reaches 1.
      const bool upper = (i < rings / 2) || (i == rings / 2 && half == 0 && stretch > 0);
      const float lift = stretch > 0 ? (upper ? stretch : -stretch) : 0;
      cur.clear();
      // Runs to seg inclusive: the last vertex sits where the first does but has u = 1 instead of
      // 0, so the texture doesn't run backwards across the last quad.
      for (int j = 0; j <= seg; ++j) {
        const float theta = 2 * pi * static_cast<float>(j) / seg;
        const Vector3 n{ring * std::cos(theta), y, ring * std::sin(theta)};
        cur.push_back(b.Vertex(n * r + Vector3(0, lift, 0), n,
                               {static_cast<float>(j) / seg, 1 - static_cast<float>(i) / rings}));
      }
      if (!prev.empty())
        for (int j = 0; j < seg; ++j) b.Quad(prev[j], prev[j + 1], cur[j + 1], cur[j]);
      prev = cur;
    }
  }
  // Quads at the poles collapse to triangles of zero area on one side; drop those.
  std::vector<uint32_t> kept;
  kept.reserve(m.indices.size());
  // Below the top pole prev[j] and prev[j + 1] share one position, so the first triangle of each
  // quad has no area and goes. Only indices are filtered; the vertices stay, so the kept indices
  // remain valid.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vector3 &a = m.positions[m.indices[t]], &bb = m.positions[m.indices[t + 1]], &c = m.positions[m.indices[t + 2]];
    if (glm::length(glm::cross(bb - a, c - a)) > 1e-9f) kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
  }
  m.indices.swap(kept);
}

void Cylinder(Mesh& m) {
  Builder b(m);
  const int seg = 24;
  const float pi = glm::pi<float>();
  for (int j = 0; j < seg; ++j) {
    const float t0 = 2 * pi * j / seg, t1 = 2 * pi * (j + 1) / seg;
    const Vector3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
    const float u0 = static_cast<float>(j) / seg, u1 = static_cast<float>(j + 1) / seg;
    const uint32_t a = b.Vertex(n0 * 0.5f + Vector3(0, -1, 0), n0, {u0, 0});
    const uint32_t c = b.Vertex(n1 * 0.5f + Vector3(0, -1, 0), n1, {u1, 0});
    const uint32_t d = b.Vertex(n1 * 0.5f + Vector3(0, 1, 0), n1, {u1, 1});
    const uint32_t e = b.Vertex(n0 * 0.5f + Vector3(0, 1, 0), n0, {u0, 1});
    b.Quad(a, c, d, e);
    for (float y : {1.0f, -1.0f}) {
      const Vector3 n{0, y, 0};
      const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
      const uint32_t p0 = b.Vertex(n0 * 0.5f + Vector3(0, y, 0), n, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f});
      const uint32_t p1 = b.Vertex(n1 * 0.5f + Vector3(0, y, 0), n, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f});
      b.Triangle(centre, p0, p1);
    }
  }
}

void Plane(Mesh& m) {
  Builder b(m);
  const int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.Vertex({x - 5.0f, 0, z - 5.0f}, {0, 1, 0}, {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const uint32_t i = static_cast<uint32_t>(z * (cells + 1) + x);
      // A row has 11 vertices, so i + cells + 1 is the neighbour one row on in z: cell x = 2, z =
      // 1 gives 13, 14, 25, 24.
      b.Quad(i, i + 1, i + cells + 2, i + cells + 1);
    }
}

// Must keep the order of PrimitiveType: MakePrimitive and Load convert between the enum value and
// an index into this list.
const char* const kPrimitiveNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};

std::shared_ptr<const Mesh> MakePrimitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  m->name = m->path = kPrimitiveNames[static_cast<int>(type)];
  switch (type) {
    case PrimitiveType::Box: Box(*m); break;
    case PrimitiveType::Sphere: RoundBody(*m, 0.5f, 0); break;
    case PrimitiveType::Capsule: RoundBody(*m, 0.5f, 0.5f); break;
    case PrimitiveType::Cylinder: Cylinder(*m); break;
    case PrimitiveType::Plane: Plane(*m); break;
  }
  m->RecalculateBounds();
  return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex; starting from zero would stretch the box of an off-centre mesh to
  // the origin.
  Vector3 lo = positions[0], hi = positions[0];
  for (const Vector3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // The whole list is built on the first call, and the enum value indexes it, so the order matters
  // here too.
  static const std::shared_ptr<const Mesh> meshes[] = {
      MakePrimitive(PrimitiveType::Box), MakePrimitive(PrimitiveType::Sphere), MakePrimitive(PrimitiveType::Capsule),
      MakePrimitive(PrimitiveType::Cylinder), MakePrimitive(PrimitiveType::Plane)};
  return meshes[static_cast<int>(type)];
}

std::shared_ptr<const Mesh> Mesh::Load(const std::string& path, std::string& why) {
  for (int i = 0; i < 5; ++i)
    if (path == kPrimitiveNames[i]) return Primitive(static_cast<PrimitiveType>(i));
  const auto file = Resources::Resolve(path, &why);
  if (!file) return nullptr;
  return CachedByFile<Mesh>(file->string(), path, &Mesh::ReadGltf);
}

}  // namespace engine
