// The hazard yard's pool, fence and bushes, and the world's shift back to
// the origin from a start point 700.5 m out.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "world/hazard_yard_fixture.h"
#include "world/water_zone.h"
#include "world/world_recenter.h"

using namespace engine;

namespace {

using YardExtras = zorn_test::HazardYard;

Vector3 PositionOf(const nlohmann::json& line) {
  Vector3 p;
  std::sscanf(line["position"].get<std::string>().c_str(), "%f %f %f", &p.x, &p.y, &p.z);
  return p;
}

TEST_F(YardExtras, OfTheTinsDroppedInOnlyTheFirstSplashesAndOneLyingDeepNeverDoes) {
  auto* zone = w.Find("Yard Pool")->GetComponent<game::WaterZone>();
  ASSERT_TRUE(zone);
  Play("", 2.0f);
  int splashes = 0;
  Vector3 at;
  for (const auto& l : Lines("water"))
    if (l["state"] == "splash") {
      ++splashes;
      at = PositionOf(l);
      EXPECT_GT(l["t"].get<double>(), 0.6);
    }
  ASSERT_EQ(splashes, 1) << "the second tin follows within 0.6 s; the sunken one is below the line";
  EXPECT_NEAR(at.x, 23.6f, 0.05f);
  EXPECT_NEAR(at.z, -27.4f, 0.05f);
  EXPECT_NEAR(zone->splashPos.y, zone->Surface() + 0.01f, 1e-5f);
  EXPECT_LT(w.Find("Second Tin")->transform().position().y, zone->Surface()) << "the second tin is in the water";
}

TEST_F(YardExtras, TheFenceRattlesAtMostOnceASecondAndTheBushesRustleFromTheFootstepsListForThePlayerAndNpcs) {
  // Into the fence, out, straight back in (refused), out, and in again later.
  // The fence's rattle volume reaches 0.8 m out; the body is 0.5 m round.
  int entries = 0;
  bool inside = false;
  Play("at 0 send Yard StartAt \"Before Fence\"\n"
       "at 1.0 axis \"Joystick Move Y\" 1\nat 1.6 axis \"Joystick Move Y\" -1\n"
       "at 2.0 axis \"Joystick Move Y\" 1\nat 2.4 axis \"Joystick Move Y\" -1\n"
       "at 3.0 axis \"Joystick Move Y\" 1\nat 3.6 axis \"Joystick Move Y\" 0\n"
       "at 5 send Yard StartAt \"Before Bushes\"\nat 5.3 axis \"Joystick Move Y\" 1\nat 6.5 axis \"Joystick Move Y\" 0\n",
       4.9f, [&] {
         const bool now = Pos().z > -20.8f - 0.5f;
         entries += now && !inside;
         inside = now;
       });
  EXPECT_EQ(entries, 3);
  Play("", 2.1f);
  std::vector<double> fence;
  int bushes = 0, hiding = 0;
  for (const auto& l : Lines("rustle")) {
    if (l["object"] == "Bush East") {  // the villager hiding in it since the start
      EXPECT_LT(l["t"].get<double>(), 0.1);
      ++hiding;
      continue;
    }
    const std::string clip = l["clip"];
    if (l["object"] == "Fence/Rattle") {
      fence.push_back(l["t"].get<double>());
      EXPECT_TRUE(clip == "RustleFence1" || clip == "RustleFence2") << clip;
    } else {
      EXPECT_EQ(l["object"], "Bush West");
      EXPECT_TRUE(clip == "RustleLeaves1" || clip == "RustleLeaves2") << clip;
      ++bushes;
    }
  }
  ASSERT_EQ(fence.size(), 2u) << "the second entry came within a second of the first";
  EXPECT_GT(fence[1] - fence[0], 1.0);
  EXPECT_EQ(bushes, 1);
  EXPECT_EQ(hiding, 1) << "an NPC rustles a bush as the player does";
  int fenceSounds = 0;
  for (const auto& s : Lines("sound")) fenceSounds += s["clip"].get<std::string>().rfind("RustleFence", 0) == 0;
  EXPECT_EQ(fenceSounds, 2);
}

class YardRecenter : public zorn_test::HazardYard {
 protected:
  void SetUp() override {
    HazardYard::SetUp();
    recenter = playerObj->GetComponent<game::WorldRecenter>();
    control = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>();
    ASSERT_TRUE(recenter && control);
  }
  game::WorldRecenter* recenter = nullptr;
  game::CameraControl* control = nullptr;
};

TEST_F(YardRecenter, At700NothingMovesAndAt700AndAHalfTheWorldComesBackUnderTheBody) {
  GameObject* kept = w.CreateObject("Kept Across Loads");
  kept->transform().SetPosition({300, 2, 0});
  w.DontDestroyOnLoad(kept);
  Play("at 0.5 send Yard StartAt \"At Threshold\"\nat 2 send Yard StartAt \"Far Out\"\n", 1.9f);
  EXPECT_TRUE(Lines("recenter").empty());
  EXPECT_FLOAT_EQ(Pos().x, 700);
  EXPECT_FLOAT_EQ(w.Find("Ground")->transform().position().x, 0);

  auto* ripples = w.Find("Weapon Effects/Ripples")->GetComponent<ParticleSystem>();
  ripples->transform().SetPosition({700, 1, 3});
  ripples->Emit(3);
  float before = 0, after = 0;
  bool shifted = false, caughtUp = false;
  Play("", 0.5f, [&] {
    if (!shifted && recenter->worldRecenterTime > 0) {
      shifted = true;
      after = Pos().y;
    } else if (!shifted) {
      before = Pos().y;
    } else if (!caughtUp) {
      caughtUp = true;  // the first frame after: the view is at the body at once
      EXPECT_EQ(control->tempLerpPos, control->targetPos);
    }
  });
  ASSERT_TRUE(shifted);
  const auto lines = Lines("recenter");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0]["dx"].get<float>(), -700.5f);
  EXPECT_NEAR(lines[0]["dz"].get<float>(), 0, 1e-4f);
  EXPECT_NEAR(Pos().x, 0, 0.05f);
  EXPECT_NEAR(Pos().z, 0, 0.05f);
  EXPECT_NEAR(after, before, 0.02f) << "heights are kept";
  EXPECT_FLOAT_EQ(w.Find("Ground")->transform().position().x, -700.5f);
  EXPECT_FLOAT_EQ(w.Find("Ground")->transform().position().y, -0.5f);
  EXPECT_FLOAT_EQ(w.Find("Far Pad")->transform().position().x, 0);
  EXPECT_EQ(w.FindByPath("Survey Mark")->transform().position(), Vector3(5, 0, -30)) << "layer 14 stays";
  EXPECT_EQ(kept->transform().position(), Vector3(300, 2, 0)) << "what outlives the scene stays";
  Particle live[3];
  ASSERT_EQ(ripples->GetParticles(live, 3), 3);
  for (const Particle& p : live) EXPECT_NEAR(p.position.x, 700 - 700.5f, 0.01f);
  EXPECT_LT(glm::length(Vector3(control->camPos.x, 0, control->camPos.z)), 0.05f);
}

TEST_F(YardRecenter, WhilePausedOnlyTheTimeOfTheShiftIsNoted) {
  recenter->threshold = 1000;
  Play("at 0.5 send Yard StartAt \"Far Out\"\n", 1.5f);
  ASSERT_FLOAT_EQ(Pos().x, 700.5f);
  recenter->threshold = 700;
  Time::SetTimeScale(0);
  Play("", 0.5f);
  EXPECT_GT(recenter->worldRecenterTime, 0);
  EXPECT_FLOAT_EQ(Pos().x, 700.5f);
  EXPECT_FLOAT_EQ(w.Find("Ground")->transform().position().x, 0);
  EXPECT_TRUE(Lines("recenter").empty());
  Time::SetTimeScale(1);
  Play("", 0.1f);
  EXPECT_EQ(Lines("recenter").size(), 1u);
  EXPECT_NEAR(Pos().x, 0, 0.05f);
}

}  // namespace
