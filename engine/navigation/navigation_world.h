#pragma once
// Navigation of one World: the scene's mesh (built with Recast on first
// need after a scene load, or loaded from the cache), queries on it, and the
// DetourCrowd that moves the agents once per frame after the late updates.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/types.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class NavMeshAgent;

struct NavMeshStats {
  // Disk: the data folder's cache; Shipped: the mesh shipped with the
  // assets (assets/navmesh/, made by scripts/make-navmeshes).
  enum class Source { None, Built, Memory, Disk, Shipped };
  Source source = Source::None;
  int tiles = 0;
  int polygons = 0;
  int colliders = 0;  // inputs of the build
  uint64_t key = 0;
};

class NavigationWorld : public WorldSystem {
 public:
  explicit NavigationWorld(World& world);
  ~NavigationWorld() override;

  static NavigationWorld& Of(World& world);
  static NavigationWorld* Find(const World& world);

  void BeginFrame() override;
  void LateFrame() override;
  void OnSceneReplaced() override;

  // The mesh of the current scene, built or loaded now if needed. Null when
  // the scene has none.
  dtNavMesh* mesh();
  dtNavMeshQuery* query();
  dtCrowd* crowd() { return crowd_; }
  const NavMeshStats& stats() const { return stats_; }
  // Forgets the mesh: the next use builds it again from the scene.
  void Invalidate();

  // Nearest mesh point within the half extents of `position` (world).
  bool Snap(const Vector3& position, const Vector3& halfExtents, Vector3& out, uint32_t* polyRef = nullptr);

  // The corners of the shortest way over the mesh from `from` to `to` (world;
  // each snapped to the mesh within `halfExtents`), the end point last.
  // False, with `corners` empty, when either end is off the mesh; a `to`
  // that no way reaches gives the way to its nearest reachable point.
  bool FindPath(const Vector3& from, const Vector3& to, const Vector3& halfExtents, std::vector<Vector3>& corners);

  // The whole world moved by `delta` (recentring far from the origin): the
  // mesh and its agents move along. Call it in the frame of the move,
  // before the agents update (at the latest in LateUpdate).
  void ShiftOrigin(const Vector3& delta) { offset_ += delta; }
  // Mesh coordinates and world coordinates differ by the shifts since the
  // mesh was made.
  Vector3 ToMesh(const Vector3& world) const { return world - offset_; }
  Vector3 ToWorld(const Vector3& mesh) const { return mesh + offset_; }

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  // Puts the agent on the mesh at world `position` (or at its transform);
  // false when nothing is near.
  bool Place(NavMeshAgent& agent, const Vector3* position = nullptr);
  void Unplace(NavMeshAgent& agent);
  void ApplyParams(NavMeshAgent& agent);
  void Update(float dt);

 private:
  bool EnsureMesh();
  bool SnapMesh(const Vector3& meshPosition, const Vector3& halfExtents, Vector3& out, uint32_t* polyRef);
  void SetMesh(dtNavMesh* mesh);
  bool EnsureCrowd(int capacity);
  void Writeback(NavMeshAgent& agent, float dt);

  World& world_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 0;
  bool stale_ = true;
  NavMeshStats stats_;
  Vector3 offset_{0, 0, 0};
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
