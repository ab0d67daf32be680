// Force modes, explosions, gravity, torque and the body fields that shape
// motion.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

GameObject* FloatingBall(World& w, const std::string& name, const Vector3& pos, float mass) {
  GameObject* b = MakeBall(w, name, pos, 0.5f, mass);
  auto* rb = b->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  return b;
}

TEST(PhysicsForces, ModesDifferByMassAsExpected) {
  // A push of 10 along +X on bodies of mass 1 and 4: the velocity right
  // after the call, and after one 0.02 s step.
  struct Case {
    ForceMode mode;
    float mass;
    float now, afterStep;
  };
  const Case cases[] = {
      {ForceMode::VelocityChange, 1, 10, 10},
      {ForceMode::VelocityChange, 4, 10, 10},  // ignores mass
      {ForceMode::Impulse, 1, 10, 10},
      {ForceMode::Impulse, 4, 2.5f, 2.5f},  // acts at once, divided by mass
      {ForceMode::Force, 1, 0, 10 * kStep},
      {ForceMode::Force, 4, 0, 2.5f * kStep},  // integrated over the step
      {ForceMode::Acceleration, 4, 0, 10 * kStep},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* b = FloatingBall(w, "B", {0, 0, 0}, c.mass);
    auto* rb = b->GetComponent<Rigidbody>();
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.now, 1e-4f) << int(c.mode) << " m " << c.mass;
    w.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-4f) << int(c.mode) << " m " << c.mass;
    // A force lasts one step only.
    w.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-4f) << int(c.mode) << " m " << c.mass;
  }
}

TEST(PhysicsForces, MassChangedThisFrameCounts) {
  World w;
  auto* rb = FloatingBall(w, "B", {0, 0, 0}, 1)->GetComponent<Rigidbody>();
  rb->mass = 5;
  rb->AddForce({10, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
}

TEST(PhysicsForces, ExplosionPushesNearerBodiesHarder) {
  World w;
  const Vector3 centre(0, 0, 0);
  std::vector<Rigidbody*> bodies;
  for (float d : {2.0f, 4.0f, 6.0f, 9.0f})
    bodies.push_back(FloatingBall(w, "B" + std::to_string(int(d)), {d, 0, 0}, 1)->GetComponent<Rigidbody>());
  for (Rigidbody* rb : bodies) rb->AddExplosionForce(15, centre, 7, 3, ForceMode::Impulse);
  std::vector<float> speeds;
  for (Rigidbody* rb : bodies) speeds.push_back(glm::length(rb->velocity()));
  EXPECT_GT(speeds[0], speeds[1]);
  EXPECT_GT(speeds[1], speeds[2]);
  EXPECT_GT(speeds[2], 0);
  EXPECT_EQ(speeds[3], 0);  // beyond the radius
  // Linear fall-off from the nearest point of the body (1.5 m away).
  EXPECT_NEAR(speeds[0], 15 * (1 - 1.5f / 7), 1e-3f);
  // The lift: pushed away and up.
  EXPECT_GT(bodies[0]->velocity().x, 0);
  EXPECT_GT(bodies[0]->velocity().y, 0);
  // Without lift, straight away from the centre.
  auto* flat = FloatingBall(w, "Flat", {0, 0, 3}, 1)->GetComponent<Rigidbody>();
  flat->AddExplosionForce(10, centre, 7, 0, ForceMode::Impulse);
  EXPECT_NEAR(flat->velocity().y, 0, 1e-4f);
  EXPECT_GT(flat->velocity().z, 0);
}

TEST(PhysicsForces, GravityChangedMidFallAppliesAtOnce) {
  World w;
  auto* rb = MakeBall(w, "B", {0, 100, 0}, 0.5f)->GetComponent<Rigidbody>();
  Steps(w, 10);
  const float v0 = rb->velocity().y;
  EXPECT_NEAR(v0, -9.81f * 10 * kStep, 1e-3f);
  Physics::SetGravity({0, -20, 0});
  EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
  w.Frame(kStep);
  EXPECT_NEAR(rb->velocity().y - v0, -20 * kStep, 1e-3f);
  Physics::SetGravity({0, 5, 0});  // upward gravity (a lift)
  const float v1 = rb->velocity().y;
  w.Frame(kStep);
  EXPECT_NEAR(rb->velocity().y - v1, 5 * kStep, 1e-3f);
  // A body without gravity keeps its speed.
  rb->useGravity = false;
  const float v2 = rb->velocity().y;
  Steps(w, 5);
  EXPECT_NEAR(rb->velocity().y, v2, 1e-4f);
}

TEST(PhysicsForces, StepsAreTheWorldsWritableStepLength) {
  World w;
  auto* rb = MakeBall(w, "B", {0, 100, 0}, 0.5f)->GetComponent<Rigidbody>();
  Time::SetFixedDeltaTime(0.005f);  // as bullet time does
  w.Frame(0.02f);                   // four steps
  EXPECT_EQ(PhysicsWorld::Of(w).stepCount(), 4u);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
  rb->SetVelocity({0, 0, 0});
  Time::SetFixedDeltaTime(0.02f);
  w.Frame(0.02f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST(PhysicsForces, ForceAtAPointTurnsTheBody) {
  World w;
  auto* rb = FloatingBall(w, "B", {0, 0, 0}, 1)->GetComponent<Rigidbody>();
  // A push along +Z at the top of the ball spins it about +X... the right-hand way.
  rb->AddForceAtPosition({0, 0, 1}, {0, 0.5f, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
  EXPECT_GT(rb->angularVelocity().x, 0.1f);
  EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-4f);
  // Through the centre: no turn.
  auto* straight = FloatingBall(w, "C", {5, 0, 0}, 1)->GetComponent<Rigidbody>();
  straight->AddForceAtPosition({0, 0, 1}, {5, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(glm::length(straight->angularVelocity()), 0, 1e-5f);
}

TEST(PhysicsForces, RelativeTorqueUsesTheBodyAxesAndIsCapped) {
  World w;
  GameObject* shell = FloatingBall(w, "Shell", {0, 0, 0}, 1);
  shell->transform().SetRotation(Euler(0, 90, 0));  // its forward is world +X
  auto* rb = shell->GetComponent<Rigidbody>();
  rb->maxAngularVelocity = 100;
  rb->AddRelativeTorque({0, 0, 0.01f}, ForceMode::Impulse);  // about its own forward
  const Vector3 wv = rb->angularVelocity();
  EXPECT_GT(wv.x, 0);
  EXPECT_NEAR(wv.z, 0, 1e-4f);
  rb->AddRelativeTorque({0, 0, 100}, ForceMode::Impulse);
  w.Frame(kStep);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 100, 1e-2f);
  rb->maxAngularVelocity = 10;
  w.Frame(kStep);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 10, 1e-2f);
  // Frozen rotation: torques do nothing.
  rb->freezeRotation = true;
  w.Frame(kStep);
  EXPECT_EQ(glm::length(rb->angularVelocity()), 0);
  rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  w.Frame(kStep);
  EXPECT_EQ(glm::length(rb->angularVelocity()), 0);
}

TEST(PhysicsForces, DragSlowsByItsFactorPerStep) {
  World w;
  auto* rb = FloatingBall(w, "B", {0, 0, 0}, 1)->GetComponent<Rigidbody>();
  rb->drag = 2;
  rb->SetVelocity({10, 0, 0});
  Steps(w, 5);
  EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + kStep * 2), 5.0f), 1e-3f);
}

TEST(PhysicsForces, KinematicAndInactiveBodiesIgnoreForces) {
  World w;
  GameObject* k = FloatingBall(w, "K", {0, 0, 0}, 1);
  auto* rb = k->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
  rb->SetVelocity({5, 0, 0});
  Steps(w, 3);
  EXPECT_EQ(k->transform().position(), Vector3(0, 0, 0));
  // Back to dynamic: it starts at rest and forces work again.
  rb->isKinematic = false;
  rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  w.Frame(kStep);
  EXPECT_NEAR(rb->velocity().z, 3, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
  k->SetActive(false);
  rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
}

// A script listed before the body pushes it in its Awake, before the
// body's own OnEnable has run.
struct PushesInAwake : Component {
  static constexpr const char* kTypeName = "PhysicsTestPushesInAwake";
  void Awake() override { GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::VelocityChange); }
};

TEST(PhysicsForces, BodyTakesForcesBeforeItsOwnOnEnable) {
  World w;
  GameObject* o = w.CreateObject("Early");
  o->SetActive(false);
  o->AddComponent<PushesInAwake>();
  o->AddComponent<SphereCollider>();
  o->AddComponent<Rigidbody>()->useGravity = false;
  o->SetActive(true);
  Steps(w, 10);
  EXPECT_NEAR(o->transform().position().z, 5 * 10 * kStep, 1e-3f);
  w.DestroyImmediate(o);
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0.5f}, 2));
}

}  // namespace
