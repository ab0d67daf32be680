// Transforms and bodies in sync both ways, materials, run-time shape
// changes and the step geometry the walker relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// Drives its body's horizontal velocity toward `target` every step, the way
// the player's walker does (velocity changes, at most 5 m/s per step).
struct TestWalker : Component {
  static constexpr const char* kTypeName = "PhysicsTestWalker";
  Vector3 target{0, 0, 0};
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    Vector3 dv = target - rb->velocity();
    dv.y = 0;
    dv = glm::clamp(dv, Vector3(-5), Vector3(5));
    rb->AddForce(dv, ForceMode::VelocityChange);
  }
};

TEST(PhysicsSync, DynamicBodiesWriteTheirPoseBack) {
  World w;
  GameObject* ball = MakeBall(w, "Ball", {0, 10, 0}, 0.5f);
  Steps(w, 10);
  auto* rb = ball->GetComponent<Rigidbody>();
  EXPECT_LT(ball->transform().position().y, 10.0f);
  EXPECT_EQ(ball->transform().position(), rb->position());
  // Setting the transform teleports the body and keeps its velocity.
  const float vy = rb->velocity().y;
  ball->transform().SetPosition({5, 20, 0});
  w.Frame(kStep);
  EXPECT_NEAR(ball->transform().position().x, 5, 1e-5f);
  EXPECT_NEAR(ball->transform().position().y, 20 + (vy - 9.81f * kStep) * kStep, 1e-3f);
}

TEST(PhysicsSync, MovingATransformMovesKinematicAndStaticColliders) {
  World w;
  GameObject* door = MakeBox(w, "Door", {0, 0, 5}, {2, 2, 0.2f});
  door->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* post = MakeBox(w, "Post", {3, 0, 5}, {0.2f, 2, 0.2f});
  w.Frame(kStep);
  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, 100));
  EXPECT_EQ(h.collider->gameObject().name, "Door");
  door->transform().SetPosition({0, 5, 5});
  post->transform().SetPosition({0, 0, 8});
  w.Frame(kStep);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, 100));
  EXPECT_EQ(h.collider->gameObject().name, "Post");
  EXPECT_NEAR(h.distance, 7.9f, 1e-4f);
  // A collider on a child moves with its parent.
  GameObject* handle = w.CreateObject("Handle", &door->transform());
  handle->transform().SetLocalPosition({0, -5, -1});
  handle->AddComponent<SphereCollider>()->radius = 0.25f;
  w.Frame(kStep);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, 100));
  EXPECT_EQ(h.collider->gameObject().name, "Handle");
  door->transform().Translate({0, 1, 0}, true);
  w.Frame(kStep);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, 100));
  EXPECT_EQ(h.collider->gameObject().name, "Post");
}

TEST(PhysicsSync, AStandingColliderSeesEveryChangeThatMovesItsShape) {
  // The sync passes over colliders whose transform did not change; each of
  // these moves the shape without touching the collider's own transform.
  World w;
  GameObject* top = w.CreateObject("Top");
  GameObject* middle = w.CreateObject("Middle", &top->transform());
  GameObject* post = MakeBox(w, "Post", {0, 0, 5}, {1, 1, 1});
  post->transform().SetParent(&middle->transform());
  auto* box = post->GetComponent<BoxCollider>();
  struct Change {
    const char* what;
    std::function<void()> make;
    float distance;  // along +z from the origin at height 0, -1 for a miss
  };
  const Change changes[] = {
      {"as placed", [] {}, 4.5f},
      {"the top moved", [&] { top->transform().SetPosition({0, 0, 2}); }, 6.5f},
      {"the middle turned", [&] { middle->transform().SetLocalRotation(Euler(0, 180, 0)); }, -1},
      {"the middle turned back", [&] { middle->transform().SetLocalRotation(Euler(0, 0, 0)); }, 6.5f},
      {"the centre moved", [&] { box->center = {0, 0, -2}; }, 4.5f},
      {"the top scaled", [&] { top->transform().SetLocalScale({1, 1, 0.5f}); }, 3.25f},  // at 2 + 5 / 2, centre 1 nearer, 0.25 deep
      {"the layer no ray sees", [&] { post->SetLayer(2); }, -1},
  };
  for (const Change& c : changes) {
    c.make();
    w.Frame(kStep);
    RaycastHit h;
    const bool hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, 100, ~(1 << 2));
    EXPECT_EQ(hit, c.distance >= 0) << c.what;
    if (hit && c.distance >= 0) {
      EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.what;
    }
  }
}

TEST(PhysicsSync, BodiesBeyondTheWorldsBoundsWaitOutsideTheSimulation) {
  // A thousand bodies where floats no longer tell them apart: every one
  // would touch every other. They wait outside, the ground's ball goes on,
  // and a body put back inside falls again.
  World w;
  MakeBox(w, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = MakeBall(w, "Ball", {0, 2, 0}, 0.5f);
  std::vector<GameObject*> far;
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = MakeBall(w, "Far " + std::to_string(i), {3e38f, 3e38f, 3e38f}, 0.5f);
    o->transform().SetLocalScale({0, 0, 0});
    far.push_back(o);
  }
  Steps(w, 50);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "the ball landed";
  EXPECT_EQ(far[7]->transform().position(), Vector3(3e38f)) << "left where it was";
  auto logged = [](const char* part) {
    size_t n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(logged("touching pairs at once"), 0u);
  EXPECT_EQ(logged("is beyond the world's bounds"), 1u) << "one warning, naming the first";
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Physics: \"Far 0\" is beyond the world's bounds (1000000 m on an axis) "
                                               "and waits outside the simulation until it is moved back"));
  RaycastHit h;
  EXPECT_FALSE(Physics::Raycast(Vector3(3e38f, 3e38f, 0), {0, 0, 1}, h, kInfinity));
  // Back inside, and at no number at all.
  GameObject* back = far[3];
  back->transform().SetLocalScale({1, 1, 1});
  back->transform().SetPosition({5, 3, 0});
  far[4]->transform().SetPosition({NAN, 0, 0});
  Steps(w, 50);
  EXPECT_NEAR(back->transform().position().y, 0.5f, 0.02f) << "it fell to the ground";
  EXPECT_TRUE(std::isnan(far[4]->transform().position().x));
  // Falling off the world: a body that leaves the bounds is taken out too.
  GameObject* faller = MakeBall(w, "Faller", {50, 0, 0}, 0.5f);
  faller->GetComponent<Rigidbody>()->SetVelocity({0, -2e7f, 0});
  Steps(w, 5);
  EXPECT_LT(faller->transform().position().y, -1e6f);
  const float stopped = faller->transform().position().y;
  Steps(w, 5);
  EXPECT_EQ(faller->transform().position().y, stopped);
}

TEST(PhysicsSync, ASleepingBodyWakesWhenWhatItLiesOnMovesOrGoes) {
  enum class Change { MoveFloor, MovePusher, RemoveFloor };
  for (const Change change : {Change::MoveFloor, Change::MovePusher, Change::RemoveFloor}) {
    World w;
    GameObject* floor = MakeBox(w, "Floor", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* pusher = MakeBox(w, "Pusher", {3, 0.5f, 0}, {1, 1, 1});
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* ball = MakeBall(w, "Ball", {0, 0.5f, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(w, 5);
    rb->Sleep();
    Steps(w, 5);
    ASSERT_TRUE(rb->IsSleeping());
    if (change == Change::MoveFloor) floor->transform().SetPosition({0, -0.7f, 0});
    if (change == Change::MovePusher) pusher->transform().SetPosition({0.9f, 0.5f, 0});
    if (change == Change::RemoveFloor) w.DestroyImmediate(floor);
    Steps(w, 10);
    EXPECT_FALSE(rb->IsSleeping()) << static_cast<int>(change);
    EXPECT_GT(glm::length(ball->transform().position() - Vector3(0, 0.5f, 0)), 0.01f) << static_cast<int>(change);
  }
}

TEST(PhysicsSync, ParentedDynamicBodyRidesAlong) {
  World w;
  GameObject* platform = MakeBox(w, "Platform", {0, 0, 0}, {4, 0.2f, 4});
  platform->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* player = MakeWalker(w, "Player", {0, 1.1f, 0});
  Steps(w, 30);
  const Vector3 rest = player->transform().position();
  player->transform().SetParent(&platform->transform());
  // The platform carries the player 3 m sideways and 1 m up over 2 s.
  for (int i = 0; i < 100; ++i) {
    platform->transform().Translate({0.03f, 0.01f, 0}, true);
    w.Frame(kStep);
  }
  const Vector3 now = player->transform().position();
  EXPECT_NEAR(now.x - rest.x, 3.0f, 0.02f);
  EXPECT_NEAR(now.y - rest.y, 1.0f, 0.02f);
  // Off the platform again it stays where it was left.
  player->transform().SetParent(nullptr);
  platform->transform().Translate({-5, 0, 0}, true);
  Steps(w, 20);
  EXPECT_NEAR(player->transform().position().x, now.x, 0.02f);
  EXPECT_LT(player->transform().position().y, now.y);  // and falls
}

TEST(PhysicsSync, KinematicMovePushesWhatItMeets) {
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* pusher = MakeBox(w, "Pusher", {-2, 0.5f, 0}, {1, 1, 2});
  auto* kin = pusher->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  GameObject* ball = MakeBall(w, "Ball", {0, 0.5f, 0}, 0.5f);
  Steps(w, 5);
  for (int i = 0; i < 50; ++i) {
    kin->MovePosition(kin->position() + Vector3(0.06f, 0, 0));  // 3 m/s
    w.Frame(kStep);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(kin->velocity().x, 3.0f, 1e-2f);
  EXPECT_GT(ball->transform().position().x, 1.4f);
}

TEST(PhysicsSync, PausedWorldDoesNotStep) {
  World w;
  GameObject* ball = MakeBall(w, "Ball", {0, 10, 0}, 0.5f);
  w.time().timeScale = 0;
  const uint64_t before = PhysicsWorld::Of(w).stepCount();
  Steps(w, 20);
  EXPECT_EQ(PhysicsWorld::Of(w).stepCount(), before);
  EXPECT_EQ(ball->transform().position().y, 10);
  // A transform moved while paused is still seen by queries.
  ball->transform().SetPosition({0, 3, 0});
  w.Frame(kStep);
  EXPECT_TRUE(Physics::CheckSphere({0, 3, 0}, 0.1f));
  w.time().timeScale = 1;
  w.Frame(kStep);
  EXPECT_LT(ball->transform().position().y, 3);
}

// A box on a 25 degree slope: the friction of the two materials decides
// whether it slides; the rule of the stronger combine mode wins.
float SlideDistance(const PhysicMaterial& boxMat, const PhysicMaterial& slopeMat, int steps,
                    PhysicMaterial* changeTo = nullptr) {
  World w;
  GameObject* slope = MakeBox(w, "Slope", {0, 0, 0}, {20, 1, 20});
  slope->transform().SetRotation(Euler(0, 0, 25));
  slope->GetComponent<Collider>()->material = slopeMat;
  GameObject* box = MakeBox(w, "Box", {0, 0, 0}, {1, 1, 1});
  box->transform().SetRotation(Euler(0, 0, 25));
  box->transform().SetPosition(slope->transform().TransformPoint({0, 1.0f, 0}));
  box->GetComponent<Collider>()->material = boxMat;
  box->AddComponent<Rigidbody>();
  const Vector3 start = box->transform().position();
  Steps(w, steps);
  if (changeTo) {
    box->GetComponent<Collider>()->material = *changeTo;  // this collider's own instance, at run time
    Steps(w, steps);
  }
  return glm::length(box->transform().position() - start);
}

TEST(PhysicsSync, MaterialsDecideFrictionAndCanChangeAtRunTime) {
  PhysicMaterial grippy;
  grippy.dynamicFriction = grippy.staticFriction = 1;
  grippy.frictionCombine = PhysicMaterialCombine::Maximum;
  PhysicMaterial slick;
  slick.dynamicFriction = slick.staticFriction = 0.01f;
  slick.frictionCombine = PhysicMaterialCombine::Minimum;
  PhysicMaterial plain;  // 0.6, average

  EXPECT_LT(SlideDistance(grippy, plain, 50), 0.02f);  // maximum: 1
  EXPECT_GT(SlideDistance(slick, plain, 50), 1.0f);    // minimum: 0.01
  PhysicMaterial weak = plain;
  weak.dynamicFriction = weak.staticFriction = 0.1f;
  EXPECT_GT(SlideDistance(weak, weak, 50), 1.0f);    // average 0.1 < tan 25
  EXPECT_LT(SlideDistance(plain, plain, 50), 0.02f);  // average 0.6 > tan 25
  // Sticks, then slides once its material turns slick.
  const float stuck = SlideDistance(grippy, plain, 50);
  EXPECT_GT(SlideDistance(grippy, plain, 50, &slick), stuck + 1.0f);
}

TEST(PhysicsSync, CapsuleHeightChangesAtRunTime) {
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* player = MakeWalker(w, "Player", {0, 1, 0});
  auto* cap = player->GetComponent<CapsuleCollider>();
  Steps(w, 20);
  EXPECT_NEAR(cap->bounds().max().y, 2.0f, 0.01f);
  cap->height = 1.25f;  // crouched
  Steps(w, 40);
  EXPECT_NEAR(cap->bounds().min().y, 0.0f, 0.01f);
  EXPECT_NEAR(cap->bounds().max().y, 1.25f, 0.01f);
  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, h, 10));
  EXPECT_NEAR(h.point.y, 1.25f, 0.01f);
  EXPECT_EQ(h.rigidbody, player->GetComponent<Rigidbody>());
}

// The geometry the walker's stepping relies on: its step rays, cast from
// the resting capsule's bottom, measure a step at its true height (0.5 m is
// above 0.9 x radius: lifted); a 0.17 m ledge is crossed by the round
// capsule bottom alone; a 0.9 m ledge stops the capsule.
TEST(PhysicsSync, StepGeometryForTheWalker) {
  for (const float stepHeight : {0.17f, 0.5f, 0.9f}) {
    World w;
    MakeBox(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    MakeBox(w, "Step", {3, stepHeight * 0.5f, 0}, {2, stepHeight, 6});
    GameObject* player = MakeWalker(w, "Player", {0, 1, 0});
    auto* cap = player->GetComponent<CapsuleCollider>();
    cap->material.dynamicFriction = cap->material.staticFriction = 0.01f;
    cap->material.frictionCombine = PhysicMaterialCombine::Minimum;
    auto* walker = player->AddComponent<TestWalker>();
    Steps(w, 10);
    // The step rays, measured at rest in front of the step.
    const float bottom = cap->bounds().min().y;
    const float r = cap->radius, maxStep = 0.8f, reach = 1.6f * r;
    player->transform().SetPosition({2 - r - 0.05f, player->transform().position().y, 0});
    w.Frame(kStep);
    const Vector3 base(player->transform().position().x, cap->bounds().min().y, 0);
    RaycastHit ray1, ray3;
    const bool low = Physics::Raycast(base + Vector3(0, 0.7f * r, 0), {1, 0, 0}, ray1, reach);
    const bool high = Physics::Raycast(base + Vector3(0, maxStep, 0), {1, 0, 0}, reach);
    const bool down = Physics::Raycast(base + Vector3(reach, maxStep, 0), {0, -1, 0}, ray3, maxStep);
    EXPECT_EQ(down, stepHeight < maxStep);
    EXPECT_NEAR(bottom, 0.0f, 0.005f);
    EXPECT_EQ(high, stepHeight > maxStep);
    if (stepHeight < maxStep) {
      EXPECT_NEAR(maxStep - ray3.distance, stepHeight, 0.01f);
    }
    EXPECT_EQ(low, stepHeight > 0.7f * r) << stepHeight;
    // Walking on at 4 m/s.
    walker->target = {4, 0, 0};
    Steps(w, 75);
    const float x = player->transform().position().x;
    if (stepHeight < 0.2f) {
      EXPECT_GT(x, 5.0f) << "the round capsule bottom rides over a low ledge";
      EXPECT_NEAR(cap->bounds().min().y, 0.0f, 0.02f);  // and down on the far side
    } else if (stepHeight > 0.8f) {
      EXPECT_LT(x, 1.52f) << "a ledge above the capsule's round bottom stops it";
    }
  }
}

TEST(PhysicsSync, CentreOfMassFollowsTheColliders) {
  World w;
  GameObject* barrel = w.CreateObject("Barrel");
  barrel->transform().SetPosition({0, 5, 0});
  auto* box = barrel->AddComponent<BoxCollider>();
  box->center = {0, 0.5f, 0};
  auto* rb = barrel->AddComponent<Rigidbody>();
  rb->useGravity = false;
  w.Frame(kStep);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 5.5f, 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().y, 0.5f, 1e-4f);
  // Spinning about its centre of mass, the barrel's base swings around it.
  rb->SetAngularVelocity({0, 0, 3});
  Steps(w, 10);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 5.5f, 1e-3f);
  EXPECT_NEAR(glm::length(barrel->transform().position() - rb->worldCenterOfMass()), 0.5f, 1e-3f);
}

TEST(PhysicsSync, InterpolatedBodiesShowAPoseBetweenSteps) {
  World w;
  GameObject* ball = MakeBall(w, "Ball", {0, 0, 0}, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  rb->SetVelocity({1, 0, 0});
  w.Frame(kStep);  // one step: at 0.02
  w.Frame(kStep / 2);  // no step, halfway to the next
  EXPECT_NEAR(ball->transform().position().x, 0.01f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 0.02f, 1e-5f);
  w.Frame(kStep / 2);  // a step at 0.04, nothing left over: shows the step before
  EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 0.04f, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);  // showing a pose is no teleport
}

}  // namespace
