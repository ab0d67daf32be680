// The ragdoll template: kinematic while alive, limp in one call, and a fall
// to the ground that ends at rest in one piece.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/joint.h"
#include "engine/physics/ragdoll.h"
#include "engine/scene/clone.h"
#include "engine/services/application.h"
#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

Ragdoll* PlaceRagdoll(World& w, const Vector3& at) {
  Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  GameObject* o = InstantiatePrefab(w, Prefab{"templates/Ragdoll.json"}, nullptr, &at);
  EXPECT_NE(o, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
  return o ? o->GetComponent<Ragdoll>() : nullptr;
}

// Each joint's anchor as its parent bone sees it in the template pose;
// later, how far the two halves of the worst joint have drifted apart.
struct JointGaps {
  std::vector<std::pair<CharacterJoint*, Vector3>> anchors;
  explicit JointGaps(const Ragdoll& r) {
    std::vector<CharacterJoint*> joints;
    r.gameObject().GetComponentsInChildren(joints);
    for (CharacterJoint* j : joints)
      anchors.emplace_back(j, j->connectedBody->transform().InverseTransformPoint(j->transform().TransformPoint(j->anchor)));
  }
  float Worst() const {
    float worst = 0;
    for (const auto& [j, local] : anchors)
      worst = std::max(worst, glm::length(j->connectedBody->transform().TransformPoint(local) -
                                          j->transform().TransformPoint(j->anchor)));
    return worst;
  }
};

TEST(Ragdoll, TemplateBuildsBonesAndJoints) {
  World w;
  Ragdoll* r = PlaceRagdoll(w, {0, 0, 0});
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bones().size(), 11u);
  std::vector<CharacterJoint*> joints;
  r->gameObject().GetComponentsInChildren(joints);
  EXPECT_EQ(joints.size(), 10u);
  for (CharacterJoint* j : joints) EXPECT_NE(j->connectedBody.get(), nullptr) << j->gameObject().name;
  Steps(w, 1);
  for (CharacterJoint* j : joints) EXPECT_TRUE(j->linked()) << j->gameObject().name;
}

TEST(Ragdoll, AliveBonesFollowTheirTransforms) {
  World w;
  MakeBox(w, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  Ragdoll* r = PlaceRagdoll(w, {0, 0.5f, 0});
  ASSERT_NE(r, nullptr);
  for (const auto& b : r->bones()) EXPECT_TRUE(b->isKinematic);
  // Standing in the air, carried along at 2 m/s: no bone falls or lags.
  for (int i = 0; i < 30; ++i) {
    r->transform().SetPosition(r->transform().position() + Vector3(2 * kStep, 0, 0));
    Steps(w, 1);
  }
  Rigidbody* hips = r->transform().Find("Hips")->gameObject().GetComponent<Rigidbody>();
  EXPECT_NEAR(hips->position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(hips->position().x, 60 * kStep, 1e-4f);
  EXPECT_NEAR(r->TrackedVelocity(*hips).x, 2, 1e-3f);
}

TEST(Ragdoll, GoesLimpKeepingVelocitiesAndTakesTheImpulse) {
  World w;
  Ragdoll* r = PlaceRagdoll(w, {0, 3, 0});
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < 10; ++i) {
    r->transform().SetPosition(r->transform().position() + Vector3(0, 0, 3 * kStep));
    Steps(w, 1);
  }
  Rigidbody* head = r->transform().Find("Hips/Chest/Head")->gameObject().GetComponent<Rigidbody>();
  Rigidbody* shin = r->transform().Find("Hips/UpperLegL/LowerLegL")->gameObject().GetComponent<Rigidbody>();
  const Vector3 headAt = head->worldCenterOfMass();
  EXPECT_EQ(r->NearestBone(headAt + Vector3(0, 0.05f, 0)), head);
  r->GoLimp({8, 0, 0}, headAt);
  EXPECT_TRUE(r->limp());
  for (const auto& b : r->bones()) EXPECT_FALSE(b->isKinematic);
  // Every bone moves on at 3 m/s; the head (4 kg) also takes 8 N s sideways.
  EXPECT_NEAR(shin->velocity().z, 3, 1e-3f);
  EXPECT_NEAR(shin->velocity().x, 0, 1e-3f);
  EXPECT_NEAR(head->velocity().z, 3, 1e-3f);
  EXPECT_NEAR(head->velocity().x, 2, 1e-3f);
  Steps(w, 1);
  EXPECT_GT(shin->velocity().z, 2.5f) << "the velocities survive the next step";

  // Alive again: kinematic, standing where it lies.
  r->Revive();
  Steps(w, 1);
  const Vector3 p = shin->position();
  Steps(w, 10);
  EXPECT_FALSE(r->limp());
  EXPECT_LT(glm::length(shin->position() - p), 1e-4f);
}

TEST(Ragdoll, DroppedOnThinGroundComesToRestInOnePiece) {
  // Frame rates of 30 and 60 with the 0.02 s physics step (frames of one
  // or two steps), drops from 0.3 to 2.5 m, turned and pushed: after 8 s
  // the bones lie still on a 5 cm floor, none through it, joints intact.
  struct Case {
    float fps, height, yaw;
    Vector3 push;
  };
  const Case cases[] = {
      {30, 1, 0, {0, 0, 0}},      {60, 1, 0, {0, 0, 0}},        {30, 1, 45, {0, 20, -50}},
      {60, 1, 130, {30, 0, 0}},   {30, 0.3f, 130, {0, 0, 0}},   {60, 0.3f, 45, {30, 0, 0}},
      {30, 2.5f, 45, {0, 0, 0}},  {60, 2.5f, 130, {0, 20, -50}}, {60, 2.5f, 0, {30, 0, 0}},
  };
  for (const Case& c : cases) {
    World w;
    MakeBox(w, "Ground", {0, -0.025f, 0}, {40, 0.05f, 40});
    Ragdoll* r = PlaceRagdoll(w, {0, c.height, 0});
    ASSERT_NE(r, nullptr);
    r->transform().SetRotation(Euler(0, c.yaw, 0));
    w.Frame(1 / c.fps);
    const JointGaps gaps(*r);
    Rigidbody* chest = r->transform().Find("Hips/Chest")->gameObject().GetComponent<Rigidbody>();
    r->GoLimp(c.push, chest->worldCenterOfMass(), chest);
    float lowest = 10, fastest = 0;
    for (int i = 0; i < int(8 * c.fps); ++i) {
      w.Frame(1 / c.fps);
      for (const auto& b : r->bones()) lowest = std::min(lowest, b->worldCenterOfMass().y);
    }
    const std::string name = std::to_string(int(c.fps)) + " fps, " + std::to_string(c.height) + " m, yaw " +
                             std::to_string(int(c.yaw));
    for (const auto& b : r->bones()) {
      const Vector3 v = b->velocity();
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << name;
      fastest = std::max(fastest, glm::length(v));
      const float y = b->worldCenterOfMass().y;
      EXPECT_GT(y, 0.04f) << name << ": " << b->gameObject().name << " rests on top of the floor";
      EXPECT_LT(y, 0.6f) << name << ": " << b->gameObject().name << " lies on the floor";
    }
    // Bones are at least 11 cm thick: a centre a little below the surface
    // at the hardest landing is a bone pressed in, not through.
    EXPECT_GT(lowest, -0.03f) << name << ": no bone goes through the floor";
    EXPECT_LT(fastest, 0.15f) << name << ": at rest";
    EXPECT_LT(gaps.Worst(), 0.03f) << name << ": the joints hold together";
  }
}

TEST(Ragdoll, ALimpRagdollAtRestSleepsAndAShotOrABlastWakesIt) {
  // The joints of a ragdoll lying still pop now and then; it still falls
  // asleep, and what pushes it wakes every bone.
  enum class Push { Shot, Blast, Nothing };
  for (const Push push : {Push::Shot, Push::Blast, Push::Nothing}) {
    World w;
    MakeBox(w, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    Ragdoll* r = PlaceRagdoll(w, {0, 1, 0});
    ASSERT_NE(r, nullptr);
    w.Frame(0.02f);
    r->GoLimp({0, 0, 20}, r->transform().position() + Vector3(0, 1.3f, 0));
    auto asleep = [&] {
      int n = 0;
      for (const auto& b : r->bones()) n += b->IsSleeping();
      return n;
    };
    int steps = 0;
    while (asleep() < 11 && steps < 50 * 20) {
      w.Frame(0.02f);
      ++steps;
    }
    ASSERT_EQ(asleep(), 11) << "still awake after 20 s";
    Rigidbody* chest = r->transform().Find("Hips/Chest")->gameObject().GetComponent<Rigidbody>();
    const Vector3 before = chest->worldCenterOfMass();
    if (push == Push::Shot) chest->AddForceAtPosition({0, 0, 40}, chest->worldCenterOfMass(), ForceMode::Impulse);
    if (push == Push::Blast)
      for (const auto& b : r->bones()) b->AddExplosionForce(400, before + Vector3(0, -0.2f, -1), 5, 1);
    Steps(w, 10);
    if (push == Push::Nothing) {
      EXPECT_EQ(asleep(), 11);
      EXPECT_EQ(chest->worldCenterOfMass(), before);
    } else {
      EXPECT_EQ(asleep(), 0) << (push == Push::Shot ? "shot" : "blast");
      EXPECT_GT(glm::length(chest->worldCenterOfMass() - before), 0.05f) << (push == Push::Shot ? "shot" : "blast");
    }
  }
}

}  // namespace
