/*
 * Checks a triangle list and bakes a scaled copy of it into a Bullet mesh shape. The shape keeps
 * pointers into that copy rather than owning the data, so the copy must outlive the shape. The
 * public lists stay in local units and can change freely; the simulation sees new data only once
 * the shape is built again.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider_reflect.h"
#include "engine/physics/physics_internal.h"

namespace engine {

// The array holds raw pointers into the two vectors, so they must not be resized once it is
// filled.
struct MeshCollider::Baked {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

MeshCollider::~MeshCollider() {
  auto& link = PhysicsAccess::Link(*this);
  if (link.world) link.world->Unregister(*this);
  // The shape points into the baked copy: it goes first.
  delete link.shape;
  // The base destructor runs next and deletes the link's shape too; null makes that a no-op.
  link.shape = nullptr;
  delete baked_;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  ReflectColliderFields(t)
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles);
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  // ShapeChanged is constant false for meshes, so this mark is how new data gets noticed.
  MarkShapeChanged();
}

// Returns the first problem found. An index equal to the vertex count is already outside: with 4
// vertices the valid range is 0 to 3.
std::string MeshCollider::Problem() const {
  if (triangles.empty()) return "no triangles";
  if (triangles.size() % 3 != 0)
    return "\"triangles\" has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
  for (int i : triangles)
    if (i < 0 || i >= static_cast<int>(vertices.size()))
      return "triangle index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
             " vertices";
  return "";
}

Bounds MeshCollider::bounds() const {
  if (vertices.empty()) return {transform().position(), Vector3(0)};
  const Transform& t = transform();
  // Starts inside out, so the first vertex sets both corners.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vector3& v : vertices) {
    const Vector3 w = t.TransformPoint(v);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& out, std::vector<int>& indices) const {
  if (!Problem().empty()) return;
  const Transform& t = transform();
  // The lists may already hold other shapes, so indices shift by the vertices present: with 8
  // there, index 2 becomes 10.
  const int base = static_cast<int>(out.size());
  for (const Vector3& v : vertices) out.push_back(t.TransformPoint(v));
  for (int i : triangles) indices.push_back(base + i);
}

btCollisionShape* MeshCollider::BuildShape(const Vector3& scale) {
  const std::string problem = Problem();
  if (!problem.empty()) {
    Log::Error("MeshCollider on \"" + gameObject().Path() + "\" has no shape: " + problem);
    return nullptr;
  }
  delete baked_;
  baked_ = new Baked;
  baked_->vertices.reserve(vertices.size());
  // The scale goes into the vertices themselves, so a change of scale needs a new bake.
  for (const Vector3& v : vertices) baked_->vertices.push_back(ToBt(v * scale));
  baked_->indices = triangles;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(triangles.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(baked_->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(baked_->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(baked_->vertices.data());
  // A btVector3 holds four floats, so the stride must step over the unused fourth one.
  part.m_vertexStride = sizeof(btVector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  baked_->array.addIndexedMesh(part, PHY_INTEGER);
  auto* shape = new btBvhTriangleMeshShape(&baked_->array, true);
  shape->setMargin(0);
  return shape;
}

}  // namespace engine
