#include "engine/navigation/navigation_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/navigation/nav_cache.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"

// Detour can be built with 64-bit references, which would be cut short in link_.targetRef.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agents keep polygon references in 32 bits");

namespace engine {

namespace {
// The last world looked up and its navigation, to spare Find the search. The destructor clears the
// pair, or a new world at the same address would get a dead pointer.
const World* cachedWorld = nullptr;
NavigationWorld* cachedNav = nullptr;

constexpr int kQueryNodes = 2048;
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kAvoidanceType = 1;

// Builds crowd parameters with floors that keep radius and height above zero. The ranges grow with
// the radius: 0.5 gives 6 for neighbours and 15 for path shortcuts. maxSpeed comes separately
// because a stopped or arrived agent is given 0.
dtCrowdAgentParams ParamsOf(NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = std::max(0.05f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  // No separation steering: it pushes agents apart across the whole query
  // range (6 m) and keeps them off their goals. Overlaps are still resolved.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = kAvoidanceType;
  p.separationWeight = 0;
  p.queryFilterType = 0;
  p.userData = &a;
  return p;
}
}  // namespace

NavigationWorld::NavigationWorld(World& world) : world_(world) {}

// Agents may outlive this object, so their links are cut; otherwise their destructors would call
// Remove on it. The crowd and query point into the mesh and go before it.
NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->link_.world = nullptr;
    a->link_.crowd = -1;
  }
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  if (cachedNav == this) {
    cachedNav = nullptr;
    cachedWorld = nullptr;
  }
}

NavigationWorld& NavigationWorld::Of(World& world) {
  if (NavigationWorld* n = Find(world)) return *n;
  auto owned = std::make_unique<NavigationWorld>(world);
  NavigationWorld* n = owned.get();
  world.AddSystem(std::move(owned));
  cachedWorld = &world;
  cachedNav = n;
  return *n;
}

NavigationWorld* NavigationWorld::Find(const World& world) {
  if (cachedWorld == &world && cachedNav) return cachedNav;
  NavigationWorld* n = world.GetSystem<NavigationWorld>();
  if (n) {
    cachedWorld = &world;
    cachedNav = n;
  }
  return n;
}

// ---- the mesh -------------------------------------------------------------

void NavigationWorld::OnSceneReplaced() { stale_ = true; }

void NavigationWorld::Invalidate() { stale_ = true; }

void NavigationWorld::BeginFrame() {
  // A scene that names its navigation gets its mesh as it loads.
  if (stale_ && engine::SceneManager::Of(world_).settings().contains("navigation")) EnsureMesh();
}

dtNavMesh* NavigationWorld::mesh() {
  EnsureMesh();
  return mesh_;
}

dtNavMeshQuery* NavigationWorld::query() {
  EnsureMesh();
  return query_;
}

bool NavigationWorld::EnsureMesh() {
  if (!stale_) return mesh_ != nullptr;
  stale_ = false;
  const SceneManager& scenes = engine::SceneManager::Of(world_);
  const std::string& name = scenes.activeSceneName();
  const std::string file = name.empty() ? std::string("(no scene file)") : SceneManager::ScenePath(name);
  const NavBuildSettings settings = NavBuildSettings::FromSceneSettings(scenes.settings(), file);
  stats_ = NavMeshStats{};
  if (!settings.enabled) {
    SetMesh(nullptr);
    return false;
  }
  NavInput input;
  CollectNavInput(world_, settings.layerMask, input);
  const uint64_t key = NavInputKey(input, settings);
  stats_.key = key;
  stats_.colliders = input.colliders;

  NavMeshStats::Source source = NavMeshStats::Source::Memory;
  std::shared_ptr<const NavMeshData> data = NavMeshCache::FindInMemory(key);
  const std::filesystem::path cacheFile = name.empty() ? std::filesystem::path() : NavMeshCache::FileFor(name);
  // The mesh shipped with the assets, then the data folder's, each only
  // when made for this very geometry and these settings.
  // A sound file of another geometry of this scene: this one's is beside it.
  bool cacheHoldsOther = false;
  auto load = [&](const std::filesystem::path& path, NavMeshStats::Source from, const char* otherwise,
                  bool& holdsOther) {
    if (data || name.empty()) return;
    NavMeshData loaded;
    std::string why, variantWhy;
    if (NavMeshCache::Load(path, key, loaded, why, &holdsOther) ||
        (holdsOther && NavMeshCache::Load(NavMeshCache::VariantOf(path, key), key, loaded, variantWhy))) {
      data = std::make_shared<NavMeshData>(std::move(loaded));
      source = from;
    } else if (!why.empty()) {
      Log::Warning("Navigation mesh cache \"" + path.string() + "\" not used (" + why + "): " + otherwise);
    }
  };
  if (!name.empty()) {
    bool shippedHoldsOther = false;
    load(NavMeshCache::ShippedFileFor(name), NavMeshStats::Source::Shipped, "trying the data folder's",
         shippedHoldsOther);
    load(cacheFile, NavMeshStats::Source::Disk, "building again", cacheHoldsOther);
  }
  if (!data) {
    auto built = std::make_shared<NavMeshData>();
    std::string error;
    if (!BuildNavMeshData(input, settings, *built, error)) {
      Log::Error("Navigation mesh for " + file + " not built: " + error);
      SetMesh(nullptr);
      return false;
    }
    data = built;
    source = NavMeshStats::Source::Built;
    Log::Info("Navigation mesh for " + file + " built: " + std::to_string(data->tiles.size()) + " tiles, " +
              std::to_string(data->polygons) + " polygons from " + std::to_string(input.colliders) + " colliders");
    // The scene's first geometry keeps its plain file; another (a different
    // part of it switched on) is written beside it. A damaged file is replaced.
    const std::filesystem::path saveTo = cacheHoldsOther ? NavMeshCache::VariantOf(cacheFile, key) : cacheFile;
    if (!name.empty() && !NavMeshCache::Save(saveTo, key, *data, error))
      Log::Warning("Navigation mesh cache \"" + saveTo.string() + "\" not written: " + error);
  }
  NavMeshCache::Remember(key, data);
  std::string error;
  dtNavMesh* nav = CreateNavMesh(*data, error);
  if (!nav) {
    Log::Error("Navigation mesh for " + file + " not usable: " + error);
    SetMesh(nullptr);
    return false;
  }
  stats_.source = source;
  stats_.tiles = static_cast<int>(data->tiles.size());
  stats_.polygons = data->polygons;
  SetMesh(nav);
  return true;
}

// Takes ownership of nav, which may be null, and drops the old mesh with its query and crowd.
void NavigationWorld::SetMesh(dtNavMesh* nav) {
  // Agents leave the old crowd; they join the new one when next updated
  // or asked, keeping their destinations (found again on the new mesh).
  for (NavMeshAgent* a : agents_) {
    auto& L = a->link_;
    L.crowd = -1;
    L.triedPlace = false;
    if (L.hasTarget) {
      // Must happen before offset_ is zeroed: with mesh x 10 and offset x -1000 the target is
      // world x -990.
      L.target = ToWorld(L.target);
      L.resnapTarget = true;
    }
  }
  offset_ = Vector3(0);  // the new geometry was read where it stands now
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  crowdCapacity_ = 0;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  dtFreeNavMesh(mesh_);
  mesh_ = nav;
  if (mesh_) {
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh_, kQueryNodes);
  }
}

bool NavigationWorld::Snap(const Vector3& position, const Vector3& halfExtents, Vector3& out, uint32_t* polyRef) {
  Vector3 mesh;
  if (!SnapMesh(ToMesh(position), halfExtents, mesh, polyRef)) return false;
  out = ToWorld(mesh);
  return true;
}

bool NavigationWorld::SnapMesh(const Vector3& position, const Vector3& halfExtents, Vector3& out, uint32_t* polyRef) {
  dtNavMeshQuery* q = query();
  if (!q) return false;
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with ref 0 when no polygon lies in the box, so both are tested.
  if (dtStatusFailed(q->findNearestPoly(&position.x, &halfExtents.x, &filter, &ref, nearest)) || !ref) return false;
  out = Vector3(nearest[0], nearest[1], nearest[2]);
  if (polyRef) *polyRef = ref;
  return true;
}

bool NavigationWorld::FindPath(const Vector3& from, const Vector3& to, const Vector3& halfExtents,
                               std::vector<Vector3>& corners) {
  corners.clear();
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!SnapMesh(ToMesh(from), halfExtents, start, &startRef) || !SnapMesh(ToMesh(to), halfExtents, end, &endRef))
    return false;
  dtQueryFilter filter;
  constexpr int kMaxPolys = 256;
  dtPolyRef polys[kMaxPolys];
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &count, kMaxPolys)) || count == 0)
    return false;
  // A partial way ends at the nearest point of its last polygon.
  if (polys[count - 1] != endRef) query_->closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);
  float points[kMaxPolys * 3];
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, count, points, nullptr, nullptr, &n, kMaxPolys)))
    return false;
  for (int i = 0; i < n; ++i) corners.push_back(ToWorld(Vector3(points[i * 3], points[i * 3 + 1], points[i * 3 + 2])));
  return !corners.empty();
}

// ---- the crowd ------------------------------------------------------------

bool NavigationWorld::EnsureCrowd(int needed) {
  if (!mesh_) return false;
  if (crowd_ && crowdCapacity_ >= needed) return true;
  // Starts at 32 and doubles, so a 33rd agent leads to room for 64.
  int capacity = std::max(32, crowdCapacity_);
  while (capacity < needed) capacity *= 2;
  // Growing: the agents move into a bigger crowd where they stand.
  std::vector<std::pair<NavMeshAgent*, Vector3>> moving;
  for (NavMeshAgent* a : agents_)
    if (a->link_.crowd >= 0) {
      const float* p = crowd_->getAgent(a->link_.crowd)->npos;
      moving.emplace_back(a, ToWorld(Vector3(p[0], p[1], p[2])));
    }
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_)) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    crowdCapacity_ = 0;
    return false;
  }
  crowdCapacity_ = capacity;
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(kAvoidanceType, &avoid);
  for (auto& [a, pos] : moving) {
    // The old slot number means nothing in the new crowd; left in, Place would remove whichever
    // agent now has it.
    a->link_.crowd = -1;
    Place(*a, &pos);
  }
  return true;
}

// Joins the agent once; a second call returns early, which lets both Live and OnEnable call it.
// The agent stays listed even if Place finds no mesh near it.
void NavigationWorld::Add(NavMeshAgent& a) {
  auto& L = a.link_;
  if (L.world) return;
  L.world = this;
  L.index = agents_.size();
  agents_.push_back(&a);
  L.crowd = -1;
  L.triedPlace = false;
  Place(a);
}

void NavigationWorld::Remove(NavMeshAgent& a) {
  auto& L = a.link_;
  if (L.world != this) return;
  Unplace(a);
  NavMeshAgent* last = agents_.back();
  // The last agent fills the gap, so removal needs no search: taking out index 1 of 4 moves the
  // agent at 3 there, and its stored index must follow.
  agents_[L.index] = last;
  last->link_.index = L.index;
  agents_.pop_back();
  L.world = nullptr;
}

// A given position is a point at mesh level, while the transform sits baseOffset above it and has
// that taken off. On failure the agent is left out of the crowd, with placed holding where it was
// tried.
bool NavigationWorld::Place(NavMeshAgent& a, const Vector3* position) {
  auto& L = a.link_;
  L.triedPlace = true;
  if (!mesh()) {
    L.placed = ToMesh(position ? *position : a.transform().position() - Vector3(0, a.baseOffset, 0));
    return false;
  }
  // Converted after mesh(), since a rebuild in there sets offset_ back to 0.
  const Vector3 at = ToMesh(position ? *position : a.transform().position() - Vector3(0, a.baseOffset, 0));
  L.placed = at;
  Unplace(a);
  // A radius of 0.5 searches 1 to each side; a radius of 0.1 still gets 0.5 instead of 0.2.
  const float across = std::max(0.5f, 2 * a.radius);
  const Vector3 extents(across, std::max(1.0f, a.height), across);
  Vector3 snapped;
  uint32_t ref = 0;
  if (!SnapMesh(at, extents, snapped, &ref)) return false;
  int placed = 0;
  for (NavMeshAgent* other : agents_) placed += other->link_.crowd >= 0;
  if (!EnsureCrowd(placed + 1)) return false;
  const dtCrowdAgentParams params = ParamsOf(a, a.stopped_ ? 0 : a.speed);
  const int idx = crowd_->addAgent(&snapped.x, &params);
  if (idx < 0) return false;
  L.crowd = idx;
  L.placed = snapped;
  L.arrived = false;
  L.appliedSpeed = params.maxSpeed;
  L.appliedAccel = a.acceleration;
  L.appliedRadius = a.radius;
  L.appliedHeight = a.height;
  L.appliedAvoidance = a.obstacleAvoidance;
  if (a.updatePosition) a.transform().SetPosition(ToWorld(snapped) + Vector3(0, a.baseOffset, 0));
  // The mesh changed since the target was set: find it again within 5 on each axis, or give it up.
  if (L.hasTarget && L.resnapTarget) {
    L.resnapTarget = false;
    Vector3 target;
    if (SnapMesh(ToMesh(L.target), Vector3(5), target, &L.targetRef)) L.target = target;
    else L.hasTarget = false;
  }
  if (L.hasTarget) crowd_->requestMoveTarget(idx, L.targetRef, &L.target.x);
  return true;
}

void NavigationWorld::Unplace(NavMeshAgent& a) {
  auto& L = a.link_;
  if (L.crowd >= 0 && crowd_) crowd_->removeAgent(L.crowd);
  L.crowd = -1;
}

void NavigationWorld::ApplyParams(NavMeshAgent& a) {
  auto& L = a.link_;
  if (L.crowd < 0) return;
  // arrived comes from the last Writeback; speed 0 holds the agent at its goal while the path
  // stays.
  const float speed = a.stopped_ || L.arrived ? 0 : a.speed;
  if (speed == L.appliedSpeed && a.acceleration == L.appliedAccel && a.radius == L.appliedRadius &&
      a.height == L.appliedHeight && a.obstacleAvoidance == L.appliedAvoidance)
    return;
  const dtCrowdAgentParams params = ParamsOf(a, speed);
  crowd_->updateAgentParameters(L.crowd, &params);
  L.appliedSpeed = speed;
  L.appliedAccel = a.acceleration;
  L.appliedRadius = a.radius;
  L.appliedHeight = a.height;
  L.appliedAvoidance = a.obstacleAvoidance;
}

void NavigationWorld::LateFrame() { Update(world_.time().deltaTime); }

void NavigationWorld::Update(float dt) {
  // With no agents the mesh is not asked for, so this call builds nothing.
  if (agents_.empty() || !mesh()) return;
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    auto& L = a.link_;
    if (!a.isActiveAndEnabled()) continue;
    // A shift of the world leaves this unchanged: from x 10 to -990 with offset -1000, mesh x is
    // still 10, so it is not taken for a move by hand.
    const Vector3 at = ToMesh(a.transform().position() - Vector3(0, a.baseOffset, 0));
    // Not on the mesh yet, or moved by hand since the last frame: place it
    // where it now stands.
    if (L.crowd < 0) {
      if (!L.triedPlace || glm::length(at - L.placed) > 1e-3f) Place(a);
      if (L.crowd < 0) continue;
    } else if (a.updatePosition && glm::length(at - L.placed) > 1e-3f) {
      const Vector3 there = ToWorld(at);
      if (!Place(a, &there)) continue;
    }
    ApplyParams(a);
  }
  if (dt <= 0 || !crowd_) return;  // paused: nothing moves, nothing turns
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents_)
    if (a->link_.crowd >= 0 && a->isActiveAndEnabled()) Writeback(*a, dt);
}

void NavigationWorld::Writeback(NavMeshAgent& a, float dt) {
  auto& L = a.link_;
  const dtCrowdAgent* ag = crowd_->getAgent(L.crowd);
  if (!ag->active) return;
  const Vector3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
  if (a.updatePosition) a.transform().SetPosition(ToWorld(pos) + Vector3(0, a.baseOffset, 0));
  // Next frame's Update compares the transform with this, so it must match what was just written.
  L.placed = pos;
  // Arrived: the path's end is in sight and within the stopping distance.
  // Worked out every frame, so a path that grows again moves the agent on.
  bool arrived = false;
  if (L.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    if (ag->ncorners == 0) {
      arrived = true;
    } else if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
      // The end is among the few corners the crowd looks ahead, so their legs add up to the whole
      // distance left.
      float d = 0;
      Vector3 from = pos;
      for (int c = 0; c < ag->ncorners; ++c) {
        const Vector3 corner(ag->cornerVerts[c * 3], ag->cornerVerts[c * 3 + 1], ag->cornerVerts[c * 3 + 2]);
        d += glm::length(corner - from);
        from = corner;
      }
      // The floor of 0.05 lets an agent with stoppingDistance 0 arrive without hitting the point
      // exactly.
      arrived = d <= std::max(a.stoppingDistance, 0.05f);
    }
  }
  L.arrived = arrived;
  // Turn toward where it goes; a stopped agent leaves its object's turn alone.
  if (a.updateRotation && !a.stopped_) {
    const Vector3 v(ag->vel[0], 0, ag->vel[2]);
    if (glm::length(v) > 0.1f) {
      Transform& t = a.transform();
      const Vector3 f = t.forward();
      // Degrees about the vertical axis, 0 along +z and 90 along +x.
      const float yaw = std::atan2(f.x, f.z) * 57.2957795f;
      const float want = std::atan2(v.x, v.z) * 57.2957795f;
      // At 120 degrees per second and dt 0.02 one frame turns at most 2.4 degrees, so a quarter
      // turn takes 0.75 seconds.
      const float maxTurn = std::max(0.0f, a.angularSpeed) * dt;
      const float turn = std::clamp(DeltaAngle(yaw, want), -maxTurn, maxTurn);
      // Multiplied on the left, so it turns about the world's vertical and keeps the object's
      // tilt.
      if (turn != 0) t.SetRotation(AngleAxis(turn, Vector3(0, 1, 0)) * t.rotation());
    }
  }
}

}  // namespace engine
