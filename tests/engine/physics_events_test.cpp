// Contact and trigger callbacks: enter, stay and exit per physics step, to
// both sides, with contact points.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

struct Drop : ::testing::Test {
  World w;
  GameObject* floor = nullptr;
  GameObject* ball = nullptr;
  ContactLog* floorLog = nullptr;
  ContactLog* ballLog = nullptr;
  void SetUp() override {
    floor = MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    floorLog = floor->AddComponent<ContactLog>();
    ball = MakeBall(w, "Ball", {0, 1, 0}, 0.5f);
    ballLog = ball->AddComponent<ContactLog>();
  }
  // Steps until the ball has landed.
  void Land() {
    for (int i = 0; i < 100 && ballLog->events.empty(); ++i) w.Frame(kStep);
    ASSERT_FALSE(ballLog->events.empty());
  }
};

TEST_F(Drop, ContactEnterStayExitArriveInOrderAcrossSteps) {
  Land();
  EXPECT_EQ(Join(ballLog->events), "enter Floor");
  EXPECT_EQ(Join(floorLog->events), "enter Ball");
  Steps(w, 5);
  EXPECT_EQ(ballLog->Count("stay Floor"), 5);
  EXPECT_EQ(floorLog->Count("stay Ball"), 5);
  // Thrown up: one exit, then nothing until it comes back down.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 6, 0});
  ballLog->events.clear();
  Steps(w, 10);
  EXPECT_EQ(Join(ballLog->events), "exit Floor");
  EXPECT_EQ(floorLog->events.back(), "exit Ball");
  ballLog->events.clear();
  Steps(w, 100);
  ASSERT_GE(ballLog->events.size(), 2u);
  EXPECT_EQ(ballLog->events.front(), "enter Floor");
  EXPECT_EQ(ballLog->events.back(), "stay Floor");
}

TEST_F(Drop, ContactPointsFaceTheReceiver) {
  Land();
  ASSERT_FALSE(ballLog->lastPoints.empty());
  const ContactPoint& p = ballLog->lastPoints.front();
  EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // away from the floor, toward the ball
  EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
  EXPECT_NEAR(p.point.x, 0.0f, 0.02f);
  EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
  EXPECT_EQ(p.otherCollider, floor->GetComponent<Collider>());
  ASSERT_FALSE(floorLog->lastPoints.empty());
  EXPECT_NEAR(floorLog->lastPoints.front().normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(floorLog->lastPoints.front().thisCollider, floor->GetComponent<Collider>());
}

TEST_F(Drop, EveryStepOfAFrameDeliversItsOwnCallbacks) {
  Land();
  ballLog->events.clear();
  w.Frame(3 * kStep);  // three physics steps in one frame
  EXPECT_EQ(Join(ballLog->events), "stay Floor, stay Floor, stay Floor");
  ballLog->events.clear();
  w.Frame(kStep / 2);  // no step this frame, no callback
  EXPECT_TRUE(ballLog->events.empty());
  // Paused: no steps at all.
  w.time().timeScale = 0;
  Steps(w, 10);
  EXPECT_EQ(ballLog->Count("stay Floor"), 0);
  w.time().timeScale = 1;
}

TEST_F(Drop, DeactivationEndsTheContactAndDestructionIsSilent) {
  Land();
  floorLog->events.clear();
  ball->SetActive(false);
  w.Frame(kStep);
  EXPECT_EQ(Join(floorLog->events), "exit Ball");
  ball->SetActive(true);
  w.Frame(kStep);
  EXPECT_EQ(floorLog->events.back(), "enter Ball");
  floorLog->events.clear();
  w.Destroy(ball);  // at the end of the frame: this frame's step still sees it
  Steps(w, 3);
  EXPECT_EQ(Join(floorLog->events), "stay Ball");
}

TEST_F(Drop, DisabledComponentsGetNoCallbacks) {
  ballLog->SetEnabled(false);
  for (int i = 0; i < 100 && floorLog->events.empty(); ++i) w.Frame(kStep);
  Steps(w, 3);
  EXPECT_TRUE(ballLog->events.empty());
  EXPECT_EQ(floorLog->events.front(), "enter Ball");
}

TEST_F(Drop, AComponentEnabledMidContactGetsTheStaysThatFollowNotALateEnter) {
  ballLog->SetEnabled(false);
  for (int i = 0; i < 100 && floorLog->events.empty(); ++i) w.Frame(kStep);
  Steps(w, 2);
  ballLog->SetEnabled(true);
  Steps(w, 2);
  EXPECT_EQ(Join(ballLog->events), "stay Floor, stay Floor");
}

// A player's capsule resting on a box: stay every step, whether or not the
// body is allowed to sleep.
TEST(PhysicsEvents, RestingCapsuleGetsStayEveryStep) {
  for (const float sleepThreshold : {0.0f, 0.005f}) {
    World w;
    MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* player = MakeWalker(w, "Player", {0, 1.05f, 0});
    player->GetComponent<Rigidbody>()->sleepThreshold = sleepThreshold;
    auto* log = player->AddComponent<ContactLog>();
    Steps(w, 50);
    ASSERT_EQ(log->Count("enter Floor"), 1) << sleepThreshold;
    log->events.clear();
    for (int i = 0; i < 200; ++i) w.Frame(2 * kStep);  // 8 s, two steps a frame
    EXPECT_EQ(log->Count("stay Floor"), 400) << sleepThreshold;
    EXPECT_EQ(log->events.size(), 400u) << sleepThreshold;
  }
}

TEST(PhysicsEvents, ACapsuleSlidingAlongTheFloorKeepsTouchingIt) {
  // Slippery and at walking to running pace: the contact points slide far
  // past their breaking distance every step, and the floor is still touched.
  for (const float speed : {1.0f, 4.0f, 9.0f}) {
    World w;
    MakeBox(w, "Floor", {0, -0.5f, 0}, {200, 1, 200});
    GameObject* player = MakeWalker(w, "Player", {0, 1.0f, 0});
    auto* body = player->GetComponent<Rigidbody>();
    auto* capsule = player->GetComponent<CapsuleCollider>();
    capsule->material.dynamicFriction = capsule->material.staticFriction = 0.01f;
    capsule->material.frictionCombine = PhysicMaterialCombine::Minimum;
    auto* log = player->AddComponent<ContactLog>();
    Steps(w, 50);
    log->events.clear();
    for (int i = 0; i < 100; ++i) {
      body->SetVelocity({speed, body->velocity().y, 0});
      w.Frame(kStep);
    }
    EXPECT_GT(player->transform().position().x, speed * 100 * kStep * 0.9f) << speed;
    // A step now and then may lose the contact as the body skims the floor;
    // it must not be lost for good.
    EXPECT_GE(log->Count("stay Floor"), 90) << speed;
    EXPECT_LE(log->Count("exit Floor"), 5) << speed;
  }
}

TEST(PhysicsEvents, TriggerEnterStayExitForBothSides) {
  World w;
  GameObject* zone = MakeBox(w, "Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  // A kinematic body moved through the zone by its transform.
  GameObject* mover = w.CreateObject("Mover");
  mover->transform().SetPosition({-3, 0, 0});
  mover->AddComponent<SphereCollider>()->radius = 0.25f;
  mover->AddComponent<Rigidbody>()->isKinematic = true;
  auto* moverLog = mover->AddComponent<ContactLog>();
  for (int i = 0; i < 30; ++i) {
    mover->transform().Translate({0.2f, 0, 0}, true);
    w.Frame(kStep);
  }
  // Inside from x = -1.25 to 1.25: steps 9 .. 21 (positions -1.2 .. 1.2).
  ASSERT_GE(zoneLog->events.size(), 3u);
  EXPECT_EQ(zoneLog->events.front(), "tenter Mover");
  EXPECT_EQ(zoneLog->events.back(), "texit Mover");
  EXPECT_EQ(zoneLog->Count("tenter Mover"), 1);
  EXPECT_EQ(zoneLog->Count("texit Mover"), 1);
  EXPECT_EQ(zoneLog->Count("tstay Mover"), static_cast<int>(zoneLog->events.size()) - 2);
  EXPECT_GE(zoneLog->Count("tstay Mover"), 10);
  EXPECT_EQ(moverLog->events.front(), "tenter Zone");
  EXPECT_EQ(moverLog->Count("tstay Zone"), zoneLog->Count("tstay Mover"));
  // No contact callbacks for a trigger.
  EXPECT_EQ(zoneLog->Count("enter Mover"), 0);
}

TEST(PhysicsEvents, StaticCollidersNeverTouchEachOther) {
  World w;
  auto* a = MakeBox(w, "A", {0, 0, 0}, {2, 2, 2}, 0, true)->AddComponent<ContactLog>();
  auto* b = MakeBox(w, "B", {0.5f, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  auto* k = w.CreateObject("Kinematic");
  k->AddComponent<BoxCollider>();
  k->AddComponent<Rigidbody>()->isKinematic = true;
  auto* kl = k->AddComponent<ContactLog>();
  Steps(w, 5);
  EXPECT_TRUE(a->events.size() == 5u && a->events.front() == "tenter Kinematic") << Join(a->events);
  EXPECT_EQ(b->events.size(), 0u);  // kinematic against static: no contact
  EXPECT_EQ(kl->Count("enter B"), 0);
}

TEST(PhysicsEvents, ChildColliderContactsReachTheBodyObject) {
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* crate = w.CreateObject("Crate");
  crate->transform().SetPosition({0, 2, 0});
  crate->AddComponent<Rigidbody>();
  auto* crateLog = crate->AddComponent<ContactLog>();
  GameObject* foot = w.CreateObject("Foot", &crate->transform());
  foot->transform().SetLocalPosition({0, -0.5f, 0});
  foot->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
  auto* footLog = foot->AddComponent<ContactLog>();
  Steps(w, 100);
  EXPECT_EQ(footLog->Count("enter Floor"), 1);
  EXPECT_EQ(crateLog->Count("enter Floor"), 1);
  EXPECT_EQ(crateLog->Count("stay Floor"), footLog->Count("stay Floor"));
  // The body rests on its child's box.
  EXPECT_NEAR(crate->transform().position().y, 0.6f, 0.01f);
}

// Removing or disabling colliders inside a callback must not upset delivery.
struct SelfDisabler : Component {
  static constexpr const char* kTypeName = "PhysicsTestSelfDisabler";
  int enters = 0;
  void OnTriggerEnter(Collider&) override {
    ++enters;
    GetComponent<Collider>()->SetEnabled(false);
  }
};

TEST(PhysicsEvents, CallbacksMayDisableCollidersAndDestroyObjects) {
  World w;
  GameObject* zone = MakeBox(w, "Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  auto* dis = zone->AddComponent<SelfDisabler>();
  std::vector<GameObject*> balls;
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 3; ++i) {
    GameObject* b = MakeBall(w, "Ball" + std::to_string(i), {float(i) - 1, 0, 0}, 0.3f);
    b->GetComponent<Rigidbody>()->useGravity = false;
    balls.push_back(b);
    logs.push_back(b->AddComponent<ContactLog>());
  }
  auto told = [&] {
    int n = 0;
    for (ContactLog* l : logs) n += l->Count("tenter Zone");
    return n;
  };
  w.Frame(kStep);
  // The zone went off at the first of the three: the others heard nothing.
  EXPECT_EQ(dis->enters, 1);
  EXPECT_EQ(told(), 1);
  zone->GetComponent<Collider>()->SetEnabled(true);
  w.Frame(kStep);
  EXPECT_EQ(dis->enters, 2);
  EXPECT_EQ(told(), 2);
  Steps(w, 2);
  for (ContactLog* l : logs) EXPECT_EQ(l->Count("texit Zone"), l->Count("tenter Zone"));  // balanced
  w.DestroyImmediate(balls[0]);
  Steps(w, 3);
  EXPECT_EQ(w.faultCount(), 0);
}

}  // namespace

namespace {
TEST(ContactLimit, APileOfOverlappingBodiesDegradesWithOneWarning) {
  // 200 bodies in one spot: 19,900 touching pairs, more than the limit.
  World w;
  Log::Clear();
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = MakeBox(w, "B" + std::to_string(i), {0.01f * (i % 10), 0.01f * (i / 10), 0}, {1, 1, 1});
    o->AddComponent<Rigidbody>();
    logs.push_back(o->AddComponent<ContactLog>());
  }
  Steps(w, 5);
  EXPECT_EQ(Log::Count("Physics: more than 16384 touching pairs at once; the pairs past the limit are left out"), 1u);
  size_t enters = 0;
  for (const ContactLog* l : logs)
    for (const std::string& e : l->events) enters += e.rfind("enter ", 0) == 0;
  // Each pair enters on both sides; the pairs kept are at most the limit.
  EXPECT_GT(enters, 0u);
  EXPECT_LE(enters, 2u * 16384);
}
}  // namespace
