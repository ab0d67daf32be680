#include "engine/physics/shape_mesh.h"

#include <cmath>

namespace engine {

void AppendBoxTriangles(const Vector3& center, const Vector3& half, const Quaternion& rotation,
                        std::vector<Vector3>& vertices, std::vector<int>& indices) {
  // Each face: normal axis n, tangents u and v with u x v = n.
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vector3 n(0), u(0), v(0);
      n[axis] = static_cast<float>(sign);
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      if (sign < 0) std::swap(u, v);
      const int base = static_cast<int>(vertices.size());
      const Vector3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
      for (const Vector3& c : corners) vertices.push_back(center + rotation * (c * half));
      for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
  }
}

void AppendCapsuleTriangles(const Vector3& center, const Quaternion& rotation, float radius, float halfSegment,
                            std::vector<Vector3>& vertices, std::vector<int>& indices) {
  constexpr int kSlices = 8;
  constexpr int kHalfStacks = 3;
  constexpr float kPi = 3.14159265358979f;
  // Rings from the top pole to the bottom pole; the equator appears twice
  // (top and bottom end of the cylinder part).
  struct Ring {
    float y, r;
  };
  Ring rings[2 * kHalfStacks + 2];
  int count = 0;
  for (int i = 0; i <= kHalfStacks; ++i) {
    const float theta = kPi * 0.5f * static_cast<float>(i) / kHalfStacks;
    rings[count++] = {std::cos(theta) * radius + halfSegment, std::sin(theta) * radius};
  }
  for (int i = kHalfStacks; i >= 0; --i) {
    const float theta = kPi * 0.5f * static_cast<float>(i) / kHalfStacks;
    rings[count++] = {-std::cos(theta) * radius - halfSegment, std::sin(theta) * radius};
  }
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < kSlices; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / kSlices;
      const Vector3 p(rings[i].r * std::cos(phi), rings[i].y, rings[i].r * std::sin(phi));
      vertices.push_back(center + rotation * p);
    }
  for (int i = 0; i + 1 < count; ++i)
    for (int j = 0; j < kSlices; ++j) {
      const int a = base + i * kSlices + j;
      const int b = base + (i + 1) * kSlices + j;
      const int c = base + (i + 1) * kSlices + (j + 1) % kSlices;
      const int d = base + i * kSlices + (j + 1) % kSlices;
      // Degenerate triangles at the poles are harmless for the rasteriser.
      for (int k : {a, c, b, a, d, c}) indices.push_back(k);
    }
}

}  // namespace engine
