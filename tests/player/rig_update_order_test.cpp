// The shipped player rig's components run in the order the game names,
// whatever order a scene creates them in: a body or a ledge copied after the
// rig runs in its own slot, not after everything made before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/scene/clone.h"
#include "player/course_fixture.h"

namespace {

using RigOrder = zorn_test::WalkerCourse;

// The type names a phase reaches, in its order, of the types named.
std::vector<std::string> Reached(const engine::World& w, uint32_t phase, const std::vector<std::string>& types) {
  std::vector<std::string> out;
  for (const engine::Component* c : w.RunOrder(phase)) {
    if (!c) continue;
    for (const std::string& t : types)
      if (c->type().name == t) out.push_back(t);
  }
  return out;
}

TEST_F(RigOrder, PlayerRigResolvesToTheNamedOrderInEveryPhase) {
  // The course places its ledge before the rig; copies made now of the ledge
  // and of the rig's body come after all of it.
  engine::GameObject* edge = w.Find("Wall Edge");
  ASSERT_TRUE(edge);
  ASSERT_TRUE(engine::Instantiate(*edge));
  ASSERT_TRUE(engine::Instantiate(*player));
  Play("", 2.0f / 60);

  EXPECT_EQ(Reached(w, engine::kPhaseUpdate,
                    {"InputControl", "FPSRigidBodyWalker", "SmoothMouseLook", "CameraControl", "GunSway"}),
            (std::vector<std::string>{"InputControl", "InputControl", "FPSRigidBodyWalker", "FPSRigidBodyWalker",
                                      "SmoothMouseLook", "CameraControl", "GunSway"}));
  EXPECT_EQ(Reached(w, engine::kPhaseFixedUpdate, {"FPSRigidBodyWalker", "EdgeClimbTrigger"}),
            (std::vector<std::string>{"FPSRigidBodyWalker", "FPSRigidBodyWalker", "EdgeClimbTrigger",
                                      "EdgeClimbTrigger"}));
  // The vitals and the weapon's roll after the frame's default work.
  EXPECT_EQ(Reached(w, engine::kPhaseUpdate, {"GunSway", "FPSPlayer", "Ironsights"}),
            (std::vector<std::string>{"GunSway", "FPSPlayer", "FPSPlayer", "Ironsights", "Ironsights"}));
  EXPECT_EQ(Reached(w, engine::kPhaseLateUpdate, {"FPSPlayer", "Ironsights"}),
            (std::vector<std::string>{"FPSPlayer", "FPSPlayer", "Ironsights", "Ironsights"}));
}

}  // namespace
