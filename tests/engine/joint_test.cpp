// Joints: what they hold, how far they let a body turn, when they break,
// and how they follow their bodies coming and going.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

#include "engine/core/reflect.h"
#include "engine/core/trace.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"
#include "engine/physics/joint.h"
#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

float Degrees(float radians) { return radians * 180.0f / 3.14159265f; }

// A rod 1 m long hanging from the world at its top end (the anchor).
template <class J>
J* HangRod(World& w, const Vector3& top, float mass = 1) {
  GameObject* rod = w.CreateObject("Rod");
  rod->transform().SetPosition(top - Vector3(0, 0.5f, 0));
  auto* c = rod->AddComponent<CapsuleCollider>();
  c->radius = 0.05f;
  c->height = 1;
  auto* rb = rod->AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->angularDrag = 0;
  auto* j = rod->AddComponent<J>();
  j->anchor = {0, 0.5f, 0};
  return j;
}

Vector3 WorldAnchor(const Joint& j) { return j.transform().TransformPoint(j.anchor); }

struct BreakNote : Component {
  static constexpr const char* kTypeName = "JointTestBreakNote";
  static void Reflect(TypeBuilder<BreakNote>& t) { t.message("OnJointBreak", &BreakNote::OnJointBreak); }
  float force = -1;
  int count = 0;
  void OnJointBreak(float f) {
    force = f;
    ++count;
  }
};

TEST(Joints, HoldTheAnchorWhileTheBodySwings) {
  // A sideways push makes the rod swing; the top stays where it was.
  struct Case {
    const char* name;
    bool fixed;
  };
  for (const Case& k : {Case{"character", false}, Case{"fixed", true}}) {
    World w;
    const Vector3 top(0, 3, 0);
    Joint* j = k.fixed ? static_cast<Joint*>(HangRod<FixedJoint>(w, top)) : HangRod<CharacterJoint>(w, top);
    auto* rb = j->GetComponent<Rigidbody>();
    Steps(w, 1);
    EXPECT_TRUE(j->linked()) << k.name;
    rb->AddForceAtPosition({3, 0, 0}, top - Vector3(0, 1, 0), ForceMode::Impulse);
    float worst = 0, lowest = 10;
    for (int i = 0; i < 150; ++i) {
      Steps(w, 1);
      worst = std::max(worst, glm::length(WorldAnchor(*j) - top));
      lowest = std::min(lowest, rb->transform().position().y);
    }
    EXPECT_LT(worst, 0.02f) << k.name;
    if (k.fixed) EXPECT_GT(lowest, 2.45f) << k.name << ": a fixed rod does not move";
    else EXPECT_LT(rb->transform().position().y, 2.9f) << k.name << ": hangs down again";
  }
}

TEST(Joints, FixedJointKeepsTheRelativePoseOfTwoBodies) {
  World w;
  GameObject* a = MakeBall(w, "A", {0, 5, 0}, 0.3f);
  GameObject* b = MakeBall(w, "B", {1, 5.5f, 0}, 0.3f);
  b->transform().SetRotation(Euler(0, 30, 0));
  b->AddComponent<FixedJoint>()->connectedBody = a->GetComponent<Rigidbody>();
  for (auto* o : {a, b}) o->GetComponent<Rigidbody>()->useGravity = false;
  Steps(w, 1);
  a->GetComponent<Rigidbody>()->AddForceAtPosition({0, 0, 4}, {0, 5.3f, 0}, ForceMode::Impulse);
  Steps(w, 60);
  const Vector3 offset = glm::inverse(a->transform().rotation()) * (b->transform().position() - a->transform().position());
  EXPECT_NEAR(offset.x, 1, 0.02f);
  EXPECT_NEAR(offset.y, 0.5f, 0.02f);
  EXPECT_NEAR(offset.z, 0, 0.02f);
  EXPECT_LT(Angle(a->transform().rotation() * Euler(0, 30, 0), b->transform().rotation()), 2.0f);
  EXPECT_GT(glm::length(a->GetComponent<Rigidbody>()->angularVelocity()), 0.1f) << "the pair turns together";
}

TEST(Joints, SwingStopsAtTheLimit) {
  // A hard kick sideways: the rod swings out to its swing limit and no
  // further (the default limits of 40 let it go well past a 20 limit).
  struct Case {
    float swing1, swing2;
    Vector3 kick;
    float expected;
  };
  const Case cases[] = {
      {20, 60, {0, 0, 3}, 20},  // about x: swing 1 (swing axis x)
      {60, 20, {3, 0, 0}, 20},  // about z: swing 2
      {45, 45, {3, 0, 0}, 45},
  };
  for (const Case& c : cases) {
    World w;
    const Vector3 top(0, 3, 0);
    auto* j = HangRod<CharacterJoint>(w, top);
    j->axis = {0, -1, 0};
    j->swingAxis = {1, 0, 0};
    j->swing1Limit = c.swing1;
    j->swing2Limit = c.swing2;
    auto* rb = j->GetComponent<Rigidbody>();
    Steps(w, 1);
    rb->AddForceAtPosition(c.kick, top - Vector3(0, 1, 0), ForceMode::Impulse);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
      Steps(w, 1);
      const Vector3 down = rb->transform().rotation() * Vector3(0, -1, 0);
      widest = std::max(widest, Degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    }
    EXPECT_NEAR(widest, c.expected, 4) << c.swing1 << "/" << c.swing2;
  }
}

TEST(Joints, TwistStaysBetweenItsLimits) {
  // A spin about the twist axis (the rod's own length) stops at the high
  // limit one way and at the low one the other way.
  struct Case {
    float low, high, spin, expected;
  };
  const Case cases[] = {{-20, 60, 2, 60}, {-20, 60, -2, -20}, {-5, 5, 2, 5}};
  for (const Case& c : cases) {
    World w;
    const Vector3 top(0, 3, 0);
    auto* j = HangRod<CharacterJoint>(w, top);
    j->axis = {0, -1, 0};
    j->lowTwistLimit = c.low;
    j->highTwistLimit = c.high;
    auto* rb = j->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Steps(w, 1);
    // Positive spin turns the rod about its own twist axis (down).
    rb->AddTorque(Vector3(0, -1, 0) * c.spin, ForceMode::VelocityChange);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 60; ++i) {
      Steps(w, 1);
      const Vector3 side = rb->transform().rotation() * Vector3(1, 0, 0);
      // Angle about -y from +x.
      const float twist = Degrees(std::atan2(side.z, side.x));
      lowest = std::min(lowest, twist);
      highest = std::max(highest, twist);
    }
    EXPECT_NEAR(c.spin > 0 ? highest : lowest, c.expected, 3) << c.low << ".." << c.high << " spin " << c.spin;
    EXPECT_GT(lowest, c.low - 3) << c.low << ".." << c.high << " spin " << c.spin;
    EXPECT_LT(highest, c.high + 3) << c.low << ".." << c.high << " spin " << c.spin;
  }
}

TEST(Joints, BreakWhenTheirForceExceedsTheBreakForce) {
  // A 10 kg rod hangs on a fixed joint: it carries about 98 N.
  struct Case {
    float breakForce;
    bool breaks;
  };
  for (const Case& c : {Case{50, true}, Case{500, false}, Case{kInfinity, false}}) {
    testsupport::RunTraceFile runTrace;
    ASSERT_TRUE(runTrace.Open("zorn-joint-break.jsonl"));
    World w;
    auto* j = HangRod<FixedJoint>(w, {0, 3, 0}, 10);
    j->breakForce = c.breakForce;
    auto* note = j->gameObject().AddComponent<BreakNote>();
    GameObject* rod = &j->gameObject();
    Ref<Joint> ref(j);
    Steps(w, 30);
    EXPECT_EQ(ref.get() == nullptr, c.breaks) << c.breakForce;
    EXPECT_EQ(note->count, c.breaks ? 1 : 0) << c.breakForce;
    if (c.breaks) {
      EXPECT_FLOAT_EQ(note->force, c.breakForce);
      EXPECT_LT(rod->transform().position().y, 2.0f) << "falls once let go";
    } else {
      EXPECT_NEAR(rod->transform().position().y, 2.5f, 0.02f);
    }
    runTrace.Close();
    const auto breaks = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "joint_break");
    ASSERT_EQ(breaks.size(), c.breaks ? 1u : 0u) << c.breakForce;
    if (c.breaks) {
      EXPECT_EQ(breaks[0]["object"], "Rod");
      EXPECT_FLOAT_EQ(breaks[0]["force"].get<float>(), c.breakForce);
    }
  }
}

TEST(Joints, FollowTheirBodiesComingAndGoing) {
  World w;
  GameObject* anchor = MakeBall(w, "Anchor", {0, 3, 0}, 0.2f);
  anchor->GetComponent<Rigidbody>()->isKinematic = true;
  auto* j = HangRod<CharacterJoint>(w, {0, 3, 0});
  j->connectedBody = anchor->GetComponent<Rigidbody>();
  GameObject* rod = &j->gameObject();
  Steps(w, 5);
  EXPECT_TRUE(j->linked());

  // The connected body switched off: the joint is not in force, the rod falls.
  anchor->GetComponent<Rigidbody>()->SetEnabled(false);
  Steps(w, 10);
  EXPECT_FALSE(j->linked());
  EXPECT_LT(rod->transform().position().y, 2.4f);

  // Back on: the joint takes hold where the bodies are now.
  anchor->GetComponent<Rigidbody>()->SetEnabled(true);
  const float dropped = rod->transform().position().y;
  Steps(w, 30);
  EXPECT_TRUE(j->linked());
  EXPECT_NEAR(rod->transform().position().y, dropped, 0.05f);

  // The joint itself switched off, then the connected body destroyed.
  j->SetEnabled(false);
  Steps(w, 1);
  EXPECT_FALSE(j->linked());
  j->SetEnabled(true);
  w.Destroy(anchor);
  Steps(w, 5);
  EXPECT_FALSE(j->linked()) << "a connected body that is gone holds nothing";
  w.Destroy(rod);
  Steps(w, 2);
}

}  // namespace
