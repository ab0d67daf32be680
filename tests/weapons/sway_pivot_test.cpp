// The weapon's motion around the aim: the lag behind a turn, the jump and
// landing tilt of the pivot (through the trace's `anim_state` lines), the
// sights sounds (`sound` lines) and the block roll of the weapon model.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "weapons/aim_fixture.h"

using engine::Time;

namespace {

using AimMotion = zorn_test::AimCourse;

TEST_F(AimMotion, ATurnPushesTheWeaponTheOtherWayWithinTheSwingLimitAndItSettlesWhenTheTurnStops) {
  Begin();
  struct Turn {
    float lookX;
    float sign;  // of the weapon's sideways lag
  };
  for (const Turn turn : {Turn{2, -1}, Turn{-2, 1}}) {
    engine::Input::SetAxis("Mouse X", turn.lookX);
    float most = 0;
    Play("", 0.5f, [&] {
      most = turn.sign > 0 ? std::max(most, aim->side) : std::min(most, aim->side);
      EXPECT_LE(std::fabs(aim->side), sway->swingAmt + 1e-6f);
    });
    // 8 degrees a frame at 60 frames a second is past the limit of 0.035.
    EXPECT_NEAR(most, turn.sign * 0.035f, 1e-5f);
    // The holder turns with the view itself.
    const auto* cam = w.Find("Players/PlayerRig/Camera Object");
    EXPECT_NEAR(engine::DeltaAngle(holder->transform().eulerAngles().y, cam->transform().eulerAngles().y), 0, 0.01f);
    engine::Input::SetAxis("Mouse X", 0);
    Play("", 0.3f);
    EXPECT_NEAR(aim->side, 0, 1e-4f) << "settled";
  }
  // Aiming halves the sway and uses the zoomed strength.
  vitals->zoomed = true;
  Play("", 0.1f);
  EXPECT_NEAR(sway->swingAmt, 0.5f * 0.025f, 1e-6f);
}

TEST_F(AimMotion, TakeOffAndLandingPlayThePivotsJumpAndLandClipsWhichTiltTheWeapon) {
  Begin("at 1.6 press Jump\nat 1.7 release Jump\n");
  float highest = 0, lowest = 0;
  Play("", 2.0f, [&] {
    highest = std::max(highest, pivot->animOffsetTarg.x);
    lowest = std::min(lowest, pivot->animOffsetTarg.x);
  });
  std::vector<std::string> states;
  for (const auto& l : Lines("anim_state"))
    if (l["object"] == "Players/PlayerRig/Camera Object/Weapon Rig/Weapon Pivot") states.push_back(l["state"]);
  ASSERT_GE(states.size(), 3u);
  const auto jump = std::find(states.begin(), states.end(), "Jump");
  ASSERT_NE(jump, states.end()) << "take-off";
  EXPECT_NE(std::find(jump, states.end(), "Land"), states.end()) << "then the landing";
  EXPECT_GT(highest, 1.0f) << "tilted up on the way up";
  EXPECT_LT(lowest, -1.0f) << "and down on landing";
  EXPECT_NEAR(aim->pivotAmt, 0, 0.05f) << "and back level";
}

TEST_F(AimMotion, RaisingAndLoweringTheSightsPlayTheirSoundsOnceEach) {
  Begin();
  vitals->zoomed = true;
  Play("", 0.5f);
  vitals->zoomed = false;
  Play("", 0.5f);
  std::vector<std::string> clips;
  for (const auto& l : Lines("sound"))
    if (l["object"] == "Players/PlayerRig/Player") clips.push_back(l["clip"]);
  EXPECT_EQ(clips, (std::vector<std::string>{"SightsUp", "SightsDown"}));
}

TEST_F(AimMotion, ABlockingWeaponRollsItsModelByBlockRollAboutTheMuzzle) {
  weapon->zoomIsBlock = true;
  Begin();
  auto* mesh = weapon->weaponMesh.get();
  ASSERT_TRUE(mesh);
  auto muzzleOnWeapon = [&] {
    return weapon->transform().InverseTransformPoint(weapon->muzzleFlash.get()->transform().position());
  };
  const engine::Vector3 muzzle = muzzleOnWeapon();
  vitals->zoomed = true;
  Play("", 1.0f);
  EXPECT_NEAR(engine::DeltaAngle(0, mesh->transform().localEulerAngles().z), weapon->blockRoll, 0.5f);
  EXPECT_LT(glm::length(muzzleOnWeapon() - muzzle), 1e-3f) << "the muzzle stays where it was";
  vitals->zoomed = false;
  Play("", 1.0f);
  EXPECT_NEAR(engine::DeltaAngle(0, mesh->transform().localEulerAngles().z), 0, 0.5f);
}

}  // namespace
