// Rays, sweeps and overlap tests: masks, triggers, start overlaps, hit data
// and the precision the walker's step rays rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

const std::string kNone = "(none)";

// A miss and a hit without a collider both come out as kNone, so the table can compare names
// alone, and `h` is read just after a reported hit.
std::string NameOf(bool hit, const RaycastHit& h) { return hit && h.collider ? h.collider->gameObject().name : kNone; }

// Along +X from the origin: a trigger, a wall on layer 8, a far wall on layer 0.
struct Lane : ::testing::Test {
  World w;
  // The boxes are 1 m thick, so their near faces lie at x = 1.5, 4.5 and 7.5. No step is run
  // before the queries: they must see fresh colliders.
  void SetUp() override {
    MakeBox(w, "Trigger", {2, 0, 0}, {1, 4, 4}, 0, true);
    MakeBox(w, "Wall", {5, 0, 0}, {1, 4, 4}, 8);
    MakeBox(w, "Far", {8, 0, 0}, {1, 4, 4}, 0);
  }
};

using Query = std::function<bool(int mask, QueryTriggerInteraction q, RaycastHit& hit)>;

TEST_F(Lane, RaysAndCastsRespectMasksAndTriggers) {
  const Vector3 o(0, 0, 0), dir(1, 0, 0);
  // Four kinds of query share one signature, so the same cases run through each. The lambdas hold
  // `o` and `dir` by reference and must not outlive this test body.
  const std::vector<std::pair<std::string, Query>> queries = {
      {"ray", [&](int m, QueryTriggerInteraction q, RaycastHit& h) { return Physics::Raycast(o, dir, h, 100, m, q); }},
      {"line", [&](int m, QueryTriggerInteraction q, RaycastHit& h) { return Physics::Linecast(o, {20, 0, 0}, h, m, q); }},
      {"sphere",
       [&](int m, QueryTriggerInteraction q, RaycastHit& h) { return Physics::SphereCast(o, 0.25f, dir, h, 100, m, q); }},
      {"capsule", [&](int m, QueryTriggerInteraction q, RaycastHit& h) {
         return Physics::CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.25f, dir, h, 100, m, q);
       }}};
  struct Case {
    int mask;
    QueryTriggerInteraction q;
    // The world-wide default decides UseGlobal; Ignore and Collide override it, as the Collide
    // case with the default off shows.
    bool globalTriggers;
    std::string expected;
  };
  const int layer0 = 1 << 0, layer8 = 1 << 8;
  const Case cases[] = {
      {kAllLayers, QueryTriggerInteraction::UseGlobal, true, "Trigger"},  // triggers are hit by default
      {kAllLayers, QueryTriggerInteraction::Ignore, true, "Wall"},
      {kAllLayers, QueryTriggerInteraction::UseGlobal, false, "Wall"},
      {kAllLayers, QueryTriggerInteraction::Collide, false, "Trigger"},
      {layer0, QueryTriggerInteraction::Ignore, true, "Far"},  // the wall's layer is not in the mask
      {layer8, QueryTriggerInteraction::Collide, true, "Wall"},
      {1 << 3, QueryTriggerInteraction::Collide, true, kNone},
  };
  for (const auto& [kind, query] : queries)
    for (const Case& c : cases) {
      Physics::SetQueriesHitTriggers(c.globalTriggers);
      RaycastHit h;
      const bool hit = query(c.mask, c.q, h);
      EXPECT_EQ(NameOf(hit, h), c.expected) << kind << " mask " << c.mask << " q " << int(c.q);
    }
  Physics::SetQueriesHitTriggers(true);
}

TEST_F(Lane, HitGivesPointNormalDistanceAndOwner) {
  RaycastHit h;
  // The direction has length 2, yet the distance comes out as 4.5 and not 2.25: it is measured in
  // world units, not in multiples of the vector.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {2, 0, 0}, h, 100, kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(h.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(h.point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(h.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(h.normal.x, -1.0f, 1e-4f);
  // The wall has no body, so `rigidbody` is null and `transform` falls back to the collider's own.
  EXPECT_EQ(h.rigidbody, nullptr);
  EXPECT_EQ(h.transform, &h.collider->transform());

  RaycastHit s;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0}, s, 100, kAllLayers, QueryTriggerInteraction::Ignore));
  // A sweep's distance is how far the centre travels, 4.5 - 0.25 = 4.25, while its point lies on
  // the wall's face at 4.5.
  EXPECT_NEAR(s.distance, 4.25f, 1e-3f);
  EXPECT_NEAR(s.point.x, 4.5f, 1e-2f);
  EXPECT_NEAR(s.normal.x, -1.0f, 1e-3f);

  // Too short: no hit. A line to a point in front of the wall: clear.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.4f, kAllLayers, QueryTriggerInteraction::Ignore));
  // The line starts at x = 3, past the trigger's far side at 2.5, so the default query, which
  // counts triggers, has nothing to meet before 4.5.
  EXPECT_FALSE(Physics::Linecast({3, 0, 0}, {4.4f, 0, 0}));
}

TEST(PhysicsQuery, HitOnChildColliderReportsItsBody) {
  World w;
  GameObject* root = MakeBall(w, "Body", {0, 0, 5}, 0.5f);
  root->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* arm = w.CreateObject("Arm", &root->transform());
  arm->transform().SetLocalPosition({0, 2, 0});
  arm->SetLayer(13);
  arm->AddComponent<BoxCollider>();

  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, h, 100, 1 << 13));
  EXPECT_EQ(h.collider->gameObject().name, "Arm");
  EXPECT_EQ(h.rigidbody, root->GetComponent<Rigidbody>());
  // With a body above the collider, `transform` is the body's object and not the arm that was hit;
  // the arm is reached through `collider`.
  EXPECT_EQ(h.transform, &root->transform());
  EXPECT_NEAR(h.distance, 4.5f, 1e-4f);
  // The body's own sphere is on layer 0: a mask without it passes through.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 13));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 0));
}

TEST(PhysicsQuery, RaycastAllGivesEveryColliderOnce) {
  World w;
  MakeBox(w, "A", {2, 0, 0}, {1, 1, 1});
  MakeBox(w, "B", {4, 0, 0}, {1, 1, 1}, 0, true);
  // A closed mesh box: the ray meets two of its faces, one hit is reported.
  GameObject* m = w.CreateObject("Mesh");
  m->transform().SetPosition({6, 0, 0});
  std::vector<Vector3> v;
  std::vector<int> t;
  // AppendTriangles gives world coordinates. The proto stands unrotated at the origin, so they
  // serve unchanged as the mesh's local ones, and the mesh object's position moves them to x = 6.
  MakeBox(w, "Proto", {0, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>()->AppendTriangles(v, t);
  w.DestroyImmediate(w.Find("Proto"));
  m->AddComponent<MeshCollider>()->SetMesh(v, t);
  w.Frame(kStep);

  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, hits, 100), 3);
  // No order is assumed of RaycastAll, so the hits are sorted by distance before they are matched
  // by index.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  EXPECT_EQ(hits[0].collider->gameObject().name, "A");
  EXPECT_EQ(hits[1].collider->gameObject().name, "B");
  EXPECT_EQ(hits[2].collider->gameObject().name, "Mesh");
  EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);
  EXPECT_GE(hits[2].triangleIndex, 0);
  // The caller's buffer is reused: a second query replaces the results.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, hits, 100, kAllLayers, QueryTriggerInteraction::Ignore), 2);
  EXPECT_EQ(Physics::RaycastAll({0, 5, 0}, {1, 0, 0}, hits, 100), 0);
  EXPECT_TRUE(hits.empty());
}

TEST(PhysicsQuery, RaysAndCastsIgnoreWhatOverlapsTheirStart) {
  World w;
  MakeBox(w, "Crate", {0, 0, 0}, {2, 2, 2});
  MakeBox(w, "Wall", {5, 0, 0}, {1, 4, 4});
  GameObject* player = MakeWalker(w, "Player", {0, 0, -6});
  MakeBox(w, "Ahead", {0, 0, -3}, {4, 4, 1});

  RaycastHit h;
  // From inside the crate the ray finds the wall.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, h, 100));
  EXPECT_EQ(h.collider->gameObject().name, "Wall");
  // Starting inside the crate, a sphere moving away is not stopped by it.
  ASSERT_TRUE(Physics::SphereCast({0.5f, 0, 0}, 0.3f, {1, 0, 0}, h, 100));
  // The sphere starts between x = 0.2 and 0.8, inside the crate whose face is at 1; it would be
  // stopped at once if the start overlap counted.
  EXPECT_EQ(h.collider->gameObject().name, "Wall");
  // A sweep from inside the player's capsule finds what is ahead, not the capsule.
  const Vector3 p = player->transform().position();
  ASSERT_TRUE(Physics::CapsuleCast(p + Vector3(0, -0.15f, 0), p + Vector3(0, 0.375f, 0), 0.225f, {0, 0, 1}, h, 10));
  EXPECT_EQ(h.collider->gameObject().name, "Ahead");
  // The near face of Ahead is at z = -3.5, 2.5 m from the sweep's start at -6, and the capsule
  // stops a radius short of it.
  EXPECT_NEAR(h.distance, 2.5f - 0.225f, 1e-3f);
  // Backwards there is nothing but the capsule it starts in, so a hit here could come just from
  // the player itself.
  EXPECT_FALSE(Physics::CapsuleCast(p, p + Vector3(0, 0.3f, 0), 0.2f, {0, 0, -1}, 10));
  // Same for a downward probe through the player's own capsule.
  EXPECT_FALSE(Physics::SphereCast(p, 0.2f, {0, -1, 0}, h, 0.5f));
}

TEST(PhysicsQuery, OverlapChecksRespectMaskAndTriggers) {
  World w;
  MakeBox(w, "Ceiling", {0, 2.2f, 0}, {4, 0.2f, 4}, 0);
  MakeBox(w, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  MakeBox(w, "Pillar", {3, 0, 0}, {1, 4, 1}, 8);
  GameObject* ball = MakeBall(w, "Ball", {3, 2.5f, 0}, 0.5f);
  ball->GetComponent<Rigidbody>()->isKinematic = true;

  const Vector3 low(0, 0.6f, 0);
  // The ceiling's underside is at y = 2.1. With the upper centre at 1.7 the capsule reaches 2.2
  // and touches; at 1.2 it reaches 1.7 and clears.
  EXPECT_TRUE(Physics::CheckCapsule(low, {0, 1.7f, 0}, 0.5f, kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::CheckCapsule(low, {0, 1.2f, 0}, 0.5f, kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::CheckCapsule(low, {0, 1.2f, 0}, 0.5f));  // the trigger counts unless ignored
  EXPECT_FALSE(Physics::CheckCapsule(low, {0, 1.7f, 0}, 0.5f, 1 << 8, QueryTriggerInteraction::Ignore));

  std::vector<Collider*> found;
  // The zone is in reach as well, its edge about 0.45 m away, and would make a fourth if triggers
  // were not ignored.
  EXPECT_EQ(Physics::OverlapSphere({2.4f, 2.2f, 0}, 1.0f, found, kAllLayers, QueryTriggerInteraction::Ignore), 3);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject().name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Join(names), "Ball, Ceiling, Pillar");
  EXPECT_EQ(Physics::OverlapSphere({2.4f, 2.2f, 0}, 1.0f, found, 1 << 8), 1);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f, kAllLayers, QueryTriggerInteraction::Ignore));
}

TEST(PhysicsQuery, NewAndMovedCollidersAreSeen) {
  World w;
  GameObject* box = MakeBox(w, "Box", {0, 0, 5}, {1, 1, 1});
  // Created this frame: seen at once.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  box->transform().SetPosition({10, 0, 5});
  // Pushes the moved transform to physics without running a step, so the query after it sees the
  // new place.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  // Centred on x = 10 and 30 wide, the box spans -5 .. 25 and lies across the ray again. The size
  // is a plain field write, and a frame is run before the query that relies on it.
  box->GetComponent<BoxCollider>()->size = {30, 1, 1};
  w.Frame(kStep);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  box->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

// The precision the walker's step rays need: surfaces where the geometry
// says, and a resting capsule on them, not floating above.
TEST(PhysicsQuery, SurfacesAreExactAndBodiesRestOnThem) {
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  MakeBox(w, "Step", {3, 0.25f, 0}, {1, 0.5f, 4});
  GameObject* terrainObj = w.CreateObject("Terrain");
  terrainObj->transform().SetPosition({-20, 0, 20});
  auto* terrain = terrainObj->AddComponent<TerrainCollider>();
  // 3 x 3 heights. They rise by 0.1 per cell along both axes, so the grid reads the same by rows
  // or by columns.
  terrain->resolution = 3;
  terrain->size = {10, 10, 10};
  terrain->heights = {0, 0.1f, 0.2f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.4f};
  GameObject* player = MakeWalker(w, "Player", {0, 1.3f, 0});
  Steps(w, 100);

  RaycastHit h;
  // The 0.8 m ray from y = 0.8 just reaches floor level. The step's top stops it after 0.3 m, and
  // the height is start minus distance: 0.5.
  ASSERT_TRUE(Physics::Raycast({3, 0.8f, 0}, {0, -1, 0}, h, 0.8f));
  EXPECT_EQ(h.collider->gameObject().name, "Step");
  EXPECT_NEAR(0.8f - h.distance, 0.5f, 1e-4f);
  // The capsule was dropped from above, so this measures where the solver left it: its lowest
  // point may be at most 5 mm off the floor's top at 0.
  const float bottom = player->GetComponent<CapsuleCollider>()->bounds().min().y;
  EXPECT_NEAR(bottom, 0.0f, 0.005f);

  for (const Vector3 p : {Vector3(-17.5f, 20, 22.5f), Vector3(-13, 20, 27), Vector3(-19, 20, 29)}) {
    float expected;
    ASSERT_TRUE(terrain->SampleHeight(p, expected));
    ASSERT_TRUE(Physics::Raycast(p, {0, -1, 0}, h, 100));
    EXPECT_EQ(h.collider, terrain);
    EXPECT_NEAR(h.point.y, expected, 1e-3f) << p.x << " " << p.z;
    EXPECT_GT(h.normal.y, 0.5f);
  }
  // From below, the terrain and a mesh are not hit (front faces only).
  EXPECT_FALSE(Physics::Raycast({-17.5f, -5, 22.5f}, {0, 1, 0}, 100));
}

TEST(PhysicsQuery, ShapeTrianglesFaceOutward) {
  World w;
  std::vector<GameObject*> objects;
  objects.push_back(MakeBox(w, "Box", {1, 2, 3}, {1, 2, 3}));
  objects.back()->transform().SetRotation(Euler(10, 20, 30));
  GameObject* s = w.CreateObject("Sphere");
  s->AddComponent<SphereCollider>()->radius = 2;
  objects.push_back(s);
  for (int dir = 0; dir < 3; ++dir) {
    GameObject* c = w.CreateObject("Capsule" + std::to_string(dir));
    auto* cap = c->AddComponent<CapsuleCollider>();
    cap->direction = dir;
    cap->height = 3;
    cap->center = {0.5f, 0, 0};
    objects.push_back(c);
  }
  for (GameObject* o : objects) {
    Collider* c = o->GetComponent<Collider>();
    std::vector<Vector3> v;
    std::vector<int> t;
    c->AppendTriangles(v, t);
    ASSERT_FALSE(t.empty()) << o->name;
    const Bounds b = c->bounds();
    int outward = 0, faces = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector3 a = v[t[i]], bb = v[t[i + 1]], cc = v[t[i + 2]];
      // The winding gives the normal, which faces outward if it points the same way as the line
      // from the bounds' centre to the triangle's middle. That test works for these convex shapes,
      // as their centre lies inside.
      const Vector3 n = glm::cross(bb - a, cc - a);
      if (glm::length(n) < 1e-6f) continue;  // pole slivers
      ++faces;
      outward += glm::dot(n, (a + bb + cc) / 3.0f - b.center) > 0;
      const Bounds loose{b.center, b.extents + Vector3(1e-3f)};
      for (const Vector3& p : {a, bb, cc}) EXPECT_TRUE(loose.Contains(p));
    }
    EXPECT_EQ(outward, faces) << o->name;
  }
}

}  // namespace
