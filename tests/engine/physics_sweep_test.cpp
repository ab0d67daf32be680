// Swept motion: a fast, thin body marked continuous stops at thin static
// geometry that it would otherwise pass through in one step.
#include <gtest/gtest.h>

#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsSweep, ContinuousBodiesStopAtThinWalls) {
  // A 0.2 m ball at 40 m/s moves 0.8 m a step; the wall is 5 cm thick.
  struct Case {
    const char* name;
    bool continuous;
    bool trigger;
    float speed;
    bool passes;
  };
  const Case cases[] = {
      {"discrete, fast", false, false, 40, true},
      {"continuous, fast", true, false, 40, false},
      {"continuous, slow", true, false, 4, false},
      {"continuous, through a trigger", true, true, 40, true},
  };
  for (const Case& c : cases) {
    World w;
    MakeBox(w, "Wall", {1, 0, 0}, {0.05f, 4, 4}, 0, c.trigger);
    GameObject* ball = MakeBall(w, "Ball", {0, 0, 0}, 0.1f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->continuousCollision = c.continuous;
    rb->SetVelocity({c.speed, 0, 0});
    Steps(w, 25);
    const float x = ball->transform().position().x;
    if (c.passes) {
      EXPECT_GT(x, 1.5f) << c.name;
    } else {
      EXPECT_LT(x, 1.0f) << c.name;
      EXPECT_LE(rb->velocity().x, 0.01f) << c.name << ": no speed left into the wall";
    }
  }
}

TEST(PhysicsSweep, ContinuousBodyStillSlidesAlongTheGround) {
  // Only the speed into the surface goes: a ball thrown down at a slant
  // keeps moving along the floor.
  World w;
  MakeBox(w, "Floor", {0, -0.025f, 0}, {40, 0.05f, 40});
  GameObject* ball = MakeBall(w, "Ball", {0, 2, 0}, 0.1f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->continuousCollision = true;
  rb->SetVelocity({10, -60, 0});
  Steps(w, 10);
  EXPECT_GT(ball->transform().position().y, 0.05f);
  EXPECT_GT(ball->transform().position().x, 1.0f);
}

}  // namespace
