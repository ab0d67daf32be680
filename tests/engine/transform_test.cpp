// Transform hierarchy and the Euler-angle convention.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"

using namespace engine;

namespace {
// Each axis is checked on its own, so eps bounds every component and not the distance. EXPECT_NEAR
// rather than ASSERT_NEAR lets one failing call report all three axes.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Angles are in degrees, x as pitch and y as yaw. Pitching by 30 sends forward to (0, -sin 30, cos
// 30), which is where -0.5 and 0.866 come from.
TEST(Transform, EulerConventionYawTurnsRightPitchLooksDownAnglesReadBackIn0To360) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},    // positive yaw turns right
      {{30, 0, 0}, {0, -0.5f, 0.8660254f}},  // positive pitch looks down
      {{0, -90, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) ExpectVec(Euler(c.euler) * kForward, c.forward);

  // Negative input comes back wrapped by a full turn: -30 as 330 and -45 as 315, while 10 is
  // already in range.
  const Vector3 back = EulerAngles(Euler(-30, -45, 10));
  ExpectVec(back, {330, 315, 10}, 1e-3f);
  // Round trip away from the poles.
  for (float x : {-80.f, -10.f, 0.f, 45.f, 80.f})
    for (float y : {0.f, 90.f, 200.f, 359.f})
      for (float z : {0.f, 30.f, 300.f}) {
        const Quaternion q = Euler(x, y, z);
        const Quaternion r = Euler(EulerAngles(q));
        // The rotations are compared, not the angle triples, because different triples can
        // describe the same rotation.
        EXPECT_LT(Angle(q, r), 0.01f) << x << " " << y << " " << z;
      }
}

TEST(Transform, WorldPoseThroughParentsAndSetParentKeepingOrNotKeepingIt) {
  World w;
  GameObject* parent = w.CreateObject("Parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = w.CreateObject("Child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // The parent's scale turns the local (0, 0, 1) into (0, 0, 2), its yaw of 90 turns that into (2,
  // 0, 0), and its position adds 10 on x.
  ExpectVec(child->transform().position(), {12, 0, 0});
  ExpectVec(child->transform().forward(), {1, 0, 0});

  GameObject* other = w.CreateObject("Other");
  other->transform().SetLocalPosition({0, 5, 0});
  child->transform().SetParent(&other->transform(), true);
  ExpectVec(child->transform().position(), {12, 0, 0});
  // The local position was recomputed against the new parent: (12, 0, 0) minus (0, 5, 0).
  ExpectVec(child->transform().localPosition(), {12, -5, 0});
  ExpectVec(child->transform().lossyScale(), {2, 2, 2});
  ExpectVec(child->transform().forward(), {1, 0, 0});

  child->transform().SetParent(&parent->transform(), false);
  // With false the local numbers stay, so it is the world pose that changes this time.
  ExpectVec(child->transform().localPosition(), {12, -5, 0});
  EXPECT_EQ(parent->transform().childCount(), 1u);
  EXPECT_EQ(other->transform().childCount(), 0u);
  EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
  EXPECT_EQ(parent->transform().Find("Child"), &child->transform());
  EXPECT_TRUE(child->transform().IsChildOf(parent->transform()));

  // A cycle is refused.
  parent->transform().SetParent(&child->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr);

  // Detach to the root keeps the world pose.
  const Vector3 before = child->transform().position();
  child->transform().SetParent(nullptr);
  ExpectVec(child->transform().position(), before);
  EXPECT_EQ(w.roots().back(), child);
}

TEST(Transform, ChildrenInOrderAndReparentingChangesActivity) {
  World w;
  GameObject* root = w.CreateObject("Root");
  for (const char* n : {"a", "b", "c"}) w.CreateObject(n, &root->transform());
  ASSERT_EQ(root->transform().childCount(), 3u);
  EXPECT_EQ(root->transform().GetChild(1)->gameObject().name, "b");
  EXPECT_EQ(root->transform().GetChild(3), nullptr);

  GameObject* off = w.CreateObject("Off");
  off->SetActive(false);
  // The pointer is taken before the move, since index 1 belongs to "c" once b has left.
  GameObject* b = &root->transform().GetChild(1)->gameObject();
  b->transform().SetParent(&off->transform());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(root->transform().GetChild(1)->gameObject().name, "c");
  b->transform().SetParent(&root->transform());
  // Nothing ever switched b itself off; its activity follows the parent it currently hangs under.
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST(Transform, RotateAroundAndLookAt) {
  World w;
  Transform& t = w.CreateObject("T")->transform();
  t.SetPosition({1, 0, 0});
  t.RotateAround({0, 0, 0}, kUp, 90);
  // A yaw of 90 takes +Z to +X, and therefore +X to -Z.
  ExpectVec(t.position(), {0, 0, -1});
  t.LookAt({0, 0, 5});
  ExpectVec(t.forward(), {0, 0, 1});
  t.Translate({0, 0, 2});
  // The move starts from z = -1, so adding 2 ends at 1.
  ExpectVec(t.position(), {0, 0, 1});
}

namespace {
// The world pose as a walk up the chain makes it, from the local values.
Vector3 FreshPosition(const Transform& t) {
  Vector3 p = t.localPosition();
  for (const Transform* a = t.parent(); a; a = a->parent())
    p = a->localPosition() + a->localRotation() * (a->localScale() * p);
  return p;
}
}  // namespace

TEST(Transform, KeptWorldPosesFollowEveryChangeAboveThem) {
  World w;
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B", &a->transform());
  GameObject* c = w.CreateObject("C", &b->transform());
  GameObject* d = w.CreateObject("D", &c->transform());
  GameObject* other = w.CreateObject("Other");
  Transform& leaf = d->transform();
  b->transform().SetLocalPosition({1, 0, 0});
  c->transform().SetLocalPosition({0, 2, 0});
  leaf.SetLocalPosition({0, 0, 3});
  // Each change is made after the leaf's pose was read (and kept), at a
  // different height above it; the pose read next must show it.
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"root moved", [&] { a->transform().SetPosition({5, 0, 0}); }},
      {"root turned", [&] { a->transform().Rotate({0, 90, 0}); }},
      {"middle scaled", [&] { b->transform().SetLocalScale({2, 2, 2}); }},
      {"middle turned in world space", [&] { c->transform().SetRotation(Euler(0, 45, 0)); }},
      {"leaf moved", [&] { leaf.Translate({0, 1, 0}, true); }},
      {"middle re-parented", [&] { c->transform().SetParent(&other->transform(), false); }},
      {"new parent moved", [&] { other->transform().SetLocalPosition({0, -4, 0}); }},
      {"back, keeping the world pose", [&] { c->transform().SetParent(&b->transform(), true); }},
      {"root moved again", [&] { a->transform().SetLocalPosition({-1, 1, 0}); }},
  };
  uint32_t version = leaf.poseVersion();
  for (const Change& ch : changes) {
    const Vector3 before = leaf.position();
    ch.make();
    ExpectVec(leaf.position(), FreshPosition(leaf));
    if (leaf.position() != before) {
      EXPECT_NE(leaf.poseVersion(), version) << ch.what;
    }
    version = leaf.poseVersion();
    EXPECT_EQ(leaf.poseVersion(), version) << ch.what << ": nothing changed since";
    ExpectVec(c->transform().InverseTransformPoint(leaf.position()), leaf.localPosition());
  }
  // A sibling's change leaves the leaf's pose as it was.
  GameObject* sibling = w.CreateObject("Sibling", &c->transform());
  sibling->transform().SetLocalPosition({9, 9, 9});
  EXPECT_EQ(leaf.poseVersion(), version);
}
