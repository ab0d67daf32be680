// The layer matrix and ignored pairs stop contacts and triggers, not queries.
#include <gtest/gtest.h>

#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// Drops a ball on layer `ballLayer` onto a floor on layer `floorLayer`;
// returns where it ends up after 1.5 s.
float DropHeight(int ballLayer, int floorLayer, const std::vector<std::pair<int, int>>& ignored, int* contacts) {
  World w;
  // The pairs go in after the World exists and before anything is in it, so the first step already
  // runs under them. The table below ignores 11/12 and later expects 11 and 12 to touch, which
  // needs a new World to start with a clear matrix.
  for (auto [a, b] : ignored) Physics::IgnoreLayerCollision(a, b);
  MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10}, floorLayer);
  GameObject* ball = MakeBall(w, "Ball", {0, 1, 0}, 0.5f);
  ball->SetLayer(ballLayer);
  auto* log = ball->AddComponent<ContactLog>();
  // Free fall for 1.5 s covers about 11 m, so a ball that misses the floor ends near y = -10,
  // while one that lands has its centre at its radius, 0.5.
  Steps(w, 75);
  *contacts = static_cast<int>(log->events.size());
  return ball->transform().position().y;
}

TEST(PhysicsFilter, LayerMatrixStopsContacts) {
  struct Case {
    int ball, floor;
    std::vector<std::pair<int, int>> ignored;
    bool rests;
  };
  const Case cases[] = {
      {0, 0, {}, true},
      {12, 12, {{12, 12}}, false},  // a layer with itself
      {11, 12, {{11, 12}}, false},
      {11, 12, {{12, 11}}, false},  // either order
      {11, 12, {{11, 13}, {8, 12}}, true},
      {8, 2, {{8, 2}, {8, 13}}, false},
      {31, 0, {{31, 0}}, false},
  };
  for (const Case& c : cases) {
    int contacts = 0;
    const float y = DropHeight(c.ball, c.floor, c.ignored, &contacts);
    if (c.rests) {
      EXPECT_NEAR(y, 0.5f, 0.01f) << c.ball << "/" << c.floor;
      EXPECT_GT(contacts, 0);
    } else {
      // The height shows that the floor did not hold the ball; the empty log shows that no
      // callback went out either as it passed through.
      EXPECT_LT(y, -1.0f) << c.ball << "/" << c.floor;
      EXPECT_EQ(contacts, 0);
    }
  }
}

TEST(PhysicsFilter, LayerMatrixChangesApplyToPairsAlreadyTouching) {
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
  GameObject* ball = MakeBall(w, "Ball", {0, 0.5f, 0}, 0.5f);
  ball->SetLayer(12);
  Steps(w, 20);
  ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
  // The ball already rests on the floor when its layer pair is turned off, so a filter applied
  // just to new pairs would leave it lying there.
  Physics::IgnoreLayerCollision(12, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 12));
  Steps(w, 20);
  // 20 steps are 0.4 s, enough to fall about 0.8 m, from 0.5 to roughly -0.3.
  EXPECT_LT(ball->transform().position().y, 0.0f);
  // Queries still see both layers.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 20, 1 << 0));
  Physics::IgnoreLayerCollision(12, 0, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 12));
}

TEST(PhysicsFilter, LayerMatrixStopsTriggers) {
  for (const bool ignore : {false, true}) {
    World w;
    if (ignore) Physics::IgnoreLayerCollision(5, 6);
    auto* log = MakeBox(w, "Zone", {0, 0, 0}, {4, 4, 4}, 5, true)->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(w, "Ball", {0, 0, 0}, 0.3f);
    ball->SetLayer(6);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Steps(w, 3);
    EXPECT_EQ(log->Count("tenter Ball"), ignore ? 0 : 1);
  }
}

TEST(PhysicsFilter, IgnoredPairStopsContactsAndSurvivesDeactivation) {
  World w;
  GameObject* floor = MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  MakeBox(w, "Basement", {0, -5.5f, 0}, {10, 1, 10});
  GameObject* ghost = MakeBall(w, "Ghost", {0, 0.5f, 0}, 0.5f);
  // Solid is the control: it rests on the same floor and must stay there, since the ignore belongs
  // to a pair of colliders and not to the floor as a whole.
  GameObject* solid = MakeBall(w, "Solid", {3, 0.5f, 0}, 0.5f);
  auto* floorCol = floor->GetComponent<Collider>();
  auto* ghostCol = ghost->GetComponent<Collider>();
  Steps(w, 10);
  Physics::IgnoreCollision(*ghostCol, *floorCol);
  EXPECT_TRUE(Physics::GetIgnoreCollision(*floorCol, *ghostCol));
  // The basement's top is at y = -5, so the ghost comes to rest at -4.5. Falling 5 m takes about
  // 1.0 s, and 60 steps give 1.2 s.
  Steps(w, 60);
  EXPECT_NEAR(ghost->transform().position().y, -4.5f, 0.02f);  // through the floor, onto the basement
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.01f);

  // Off and on again (as pooled objects are): the pair stays apart.
  ghost->SetActive(false);
  ghost->GetComponent<Rigidbody>()->SetPosition({0, 1, 0});
  ghost->SetActive(true);
  Steps(w, 100);
  EXPECT_NEAR(ghost->transform().position().y, -4.5f, 0.02f);
  // Undone: the floor holds it again.
  Physics::IgnoreCollision(*ghostCol, *floorCol, false);
  ghost->GetComponent<Rigidbody>()->SetPosition({0, 1, 0});
  Steps(w, 60);
  EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.01f);
}

TEST(PhysicsFilter, IgnoredPairsApplyPerColliderOfACompoundBody) {
  // A body with a sphere (layer 0) and a leg below it (layer 12): with the
  // leg kept off the floor, the body rests on its sphere instead.
  for (const bool ignoreLeg : {false, true}) {
    World w;
    GameObject* floor = MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* body = MakeBall(w, "Body", {0, 2, 0}, 0.5f);
    // The leg is 0.2 m wide, so a body free to rotate could tip over and rest at some other
    // height.
    body->GetComponent<Rigidbody>()->freezeRotation = true;
    GameObject* leg = w.CreateObject("Leg", &body->transform());
    leg->SetLayer(12);
    leg->transform().SetLocalPosition({0, -1, 0});
    leg->AddComponent<BoxCollider>()->size = {0.2f, 1, 0.2f};
    if (ignoreLeg) Physics::IgnoreCollision(*leg->GetComponent<Collider>(), *floor->GetComponent<Collider>());
    Steps(w, 100);
    // The leg's box reaches 1.5 m below the body's centre (1 down plus half its height), the
    // sphere 0.5 m. The lowest part that may touch the floor sets the resting height.
    EXPECT_NEAR(body->transform().position().y, ignoreLeg ? 0.5f : 1.5f, 0.02f) << ignoreLeg;
  }
}

TEST(PhysicsFilter, IgnoreOfADestroyedColliderDoesNotPassToANewOne) {
  World w;
  GameObject* a = MakeBox(w, "A", {0, 0, 0}, {1, 1, 1});
  GameObject* b = MakeBox(w, "B", {0, 0, 0}, {1, 1, 1});
  Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
  w.DestroyImmediate(b);
  // C may be given the memory B has just freed, so an entry left behind under B's address would
  // wrongly match C.
  GameObject* c = MakeBox(w, "C", {0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(Physics::GetIgnoreCollision(*a->GetComponent<Collider>(), *c->GetComponent<Collider>()));
}

}  // namespace
