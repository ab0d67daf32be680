// The aim component on the movement course: the field-of-view blend of the
// main and weapon cameras, the sprint pose, the refusals of the sights pose,
// the block pose after a shot, the snap after a teleport and the backward
// recoil. Aiming is checked through the run trace's `aim` lines.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "weapons/aim_fixture.h"

using engine::Time;

namespace {

using AimTest = zorn_test::AimCourse;

// A critically damped blend from `from` to `to` with smoothing time `T`,
// `t` seconds in.
float Damped(float from, float to, float T, float t) {
  // At t = 0 this gives `from`. From 75 to 55 with T = 0.09 and t = 0.1, wt is 2.22, the remaining
  // share is 3.22 * exp(-2.22) = 0.35, and the view stands at about 62.
  const float wt = 2 * t / T;
  return to + (from - to) * (1 + wt) * std::exp(-wt);
}

TEST_F(AimTest, AimingBlendsTheViewFrom75To55AndTheWeaponCameraTrailsByTwentyOfTheStepBefore) {
  // Set before Begin so the weapon already has its zoom when the sights come up; 55 is the end
  // value the blend is checked against.
  weapon->zoomFOV = 55;
  Begin();
  ASSERT_NEAR(mainCam->fieldOfView, 75, 1e-3f) << "hip fire";
  vitals->zoomed = true;
  std::vector<float> main, weap;
  Play("", 0.5f, [&] {
    main.push_back(mainCam->fieldOfView);
    weap.push_back(weapCam->fieldOfView);
  });
  // The first frame picks the sights pose; the blend runs from the next one.
  EXPECT_NEAR(main[0], 75, 1e-3f);
  for (size_t i = 1; i < main.size(); ++i) {
    // The weapon camera takes the main view from before this frame's step, so it is compared with
    // the previous sample, not the current one.
    EXPECT_FLOAT_EQ(weap[i], main[i - 1] - 20) << "frame " << i;
    EXPECT_LE(main[i], main[i - 1] + 1e-4f) << "no overshoot back";
    EXPECT_GE(main[i], 55 - 1e-3f) << "no overshoot past";
  }
  // main[0] has had no blend step and main[1] has had one, so index 1 + 5 is six steps in: 6/60 =
  // 0.1 s.
  EXPECT_NEAR(main[1 + 5], Damped(75, 55, 0.09f, 6 / 60.0f), 0.25f);    // 0.1 s in
  EXPECT_NEAR(main[1 + 11], Damped(75, 55, 0.09f, 12 / 60.0f), 0.25f);  // 0.2 s in
  EXPECT_NEAR(main.back(), 55, 0.05f);
  EXPECT_NEAR(aim->FovSmoothSpeed, 0.09f, 1e-6f);

  // Lowering the sights goes back to 75 more slowly (0.18).
  vitals->zoomed = false;
  // One frame lets the hip pose be picked while the view still stands where it was; `from` is then
  // the true start of the slower blend.
  Play("", 1.0f / 60);
  const float from = mainCam->fieldOfView;
  Play("", 0.2f);
  EXPECT_NEAR(mainCam->fieldOfView, Damped(from, 75, 0.18f, 0.2f), 0.25f);
  Play("", 1.0f);
  EXPECT_NEAR(mainCam->fieldOfView, 75, 0.05f);

  const auto lines = Lines("aim");
  // The last two lines are the raising and the lowering; at least one more must come before them.
  ASSERT_GE(lines.size(), 3u);
  const auto& up = lines[lines.size() - 2];
  const auto& down = lines.back();
  EXPECT_EQ(up["sights"], true);
  EXPECT_EQ(up["fov"], 55);
  EXPECT_EQ(up["weapon"], weapon->gameObject().name);
  EXPECT_EQ(down["sights"], false);
  EXPECT_EQ(down["fov"], 75);
  EXPECT_NEAR(down["t"].get<double>() - up["t"].get<double>(), 0.5 + 1 / 60.0, 0.02);
}

// One weapon setting and the shift expected frame by frame. The same list serves the way back,
// subtracted from the full shift.
struct ShiftCase {
  const char* name;
  float sprintXPosition;
  std::vector<float> rising;  // sprintXPositionAmt after each sprinting frame
};

class SprintShift : public AimTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(SprintShift, SprintingRaisesTheViewTo85AndShiftsTheWeaponAt16PerSecondBothWays) {
  const ShiftCase& c = GetParam();
  weapon->sprintXPosition = c.sprintXPosition;
  // In hold mode the run lasts as long as the button is down, here from 2.5 s to 3.5 s.
  walker->sprintMode = game::sprintType::hold;
  // Walk, run for a second, walk on.
  Begin("at 1.5 axis Joystick Move Y 1\nat 2.5 press Sprint\nat 3.5 release Sprint\n");
  std::vector<float> amt, fov, gunX, target;
  std::vector<bool> running;
  // Begin ends at 1.5 s, so these samples cover 1.5 s to 4 s: the walk, the whole run and half a
  // second of walking after it.
  Play("", 2.5f, [&] {
    amt.push_back(aim->sprintXPositionAmt);
    running.push_back(walker->sprintActive);
    fov.push_back(mainCam->fieldOfView);
    gunX.push_back(aim->horizontalGunPosAmt);
    target.push_back(aim->nextFov);
  });
  // start is the first running frame and stop the first frame after it that no longer runs. If the
  // player never ran or never stopped, stop equals the sample count and the assertion below fails
  // before it is used as an index.
  const size_t start = std::find(running.begin(), running.end(), true) - running.begin();
  const size_t stop = std::find(running.begin() + start, running.end(), false) - running.begin();
  ASSERT_LT(stop, running.size()) << "ran and stopped";
  // About a second of walking comes first, some 60 frames; more than 30 also makes start - 1 a
  // valid index.
  ASSERT_GT(start, 30u) << "walked first";
  EXPECT_EQ(amt[start - 1], 0) << "no shift while walking";
  EXPECT_EQ(target[start - 1], 75);
  for (size_t i = 0; i < c.rising.size(); ++i)
    EXPECT_NEAR(amt[start + i], c.rising[i], 1e-4f) << "running frame " << i;
  EXPECT_NEAR(gunX[stop - 1], weapon->unzoomXPosition + c.sprintXPosition, 1e-5f);
  // The target field of view is chosen at once, while the camera only approaches it, hence the
  // exact check here and the tolerance below.
  EXPECT_EQ(target[stop - 1], 85);
  EXPECT_NEAR(fov[stop - 1], 85, 0.1f) << "the view widened while running";
  // Still walking after the run: the same rate back.
  for (size_t i = 0; i < c.rising.size(); ++i)
    EXPECT_NEAR(amt[stop + i], c.sprintXPosition - c.rising[i], 1e-4f) << "walking frame " << i;
  // The target is back on the very first walking frame, though the camera still needs time to
  // narrow.
  EXPECT_EQ(target[stop], 75);
  Play("", 1.0f);
  EXPECT_NEAR(mainCam->fieldOfView, 75, 0.05f);
}

// A step is 16/60 = 0.267. The default shift of 0.075 is smaller than that, so one frame completes
// it; the wide one passes 0.267, 0.533 and 0.8, and its fourth step is cut from 1.067 to 1.
INSTANTIATE_TEST_SUITE_P(
    Aim, SprintShift,
    ::testing::Values(ShiftCase{"Default", 0.075f, {0.075f}},
                      // A wide shift shows the rate: 16 x 1/60 a frame.
                      ShiftCase{"Wide", 1.0f, {16 / 60.0f, 32 / 60.0f, 48 / 60.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a refusal case may change.
struct Rig {
  // References into the running fixture, so what a case writes through them acts on the next frame
  // played.
  game::Ironsights& aim;
  game::FPSPlayer& vitals;
  game::WeaponBehavior& weapon;
  game::InventoryLink& inv;
};

// A way to keep the sights down, with how long it should hold. A `lasts` of 0 makes the test
// expect no sights during the whole two seconds.
struct RefusalCase {
  const char* name;
  // Puts the rig into the refusing state at time `now`.
  void (*refuse)(const Rig& r, float now);
  float lasts;  // seconds until the sights come up by themselves; 0 = not by themselves
};

class SightsRefusals : public AimTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SightsRefusals, TheSightsPoseIsRefusedAndTheHipPoseKept) {
  const RefusalCase& c = GetParam();
  const Rig rig{*aim, *vitals, *weapon, *Inventory()};
  Begin();
  const float t0 = Now();
  // The refusal is in place before aiming starts; the other way round, the sights could come up
  // for a frame and be recorded.
  c.refuse(rig, t0);
  vitals->zoomed = true;
  double cameUp = -1;
  Play("", 2.0f, [&] {
    // Only the first frame with the sights up is kept; -1 means they never came up.
    if (aim->sightsPose && cameUp < 0) cameUp = Time::time();
  });
  if (c.lasts > 0) {
    ASSERT_GT(cameUp, 0) << "the sights come up once the refusal ends";
    // Poses change on whole frames, so the moment may be off by up to one and a half of them.
    EXPECT_NEAR(cameUp - t0, c.lasts, 1.5 / 60);
  } else {
    EXPECT_LT(cameUp, 0) << "refused throughout";
    EXPECT_NEAR(mainCam->fieldOfView, 75, 1e-3f);
    // The target is the sum of the hip offsets alone, with no part of the sights position in it.
    EXPECT_NEAR(aim->nextPos.x, aim->horizontalGunPosAmt + aim->side + aim->idleX + aim->sideMove, 1e-4f)
        << "at the hip";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Aim, SightsRefusals,
    ::testing::Values(
        RefusalCase{"ReadyDelayAfterASwitch",
                    [](const Rig& r, float now) {
                      // Both values matter: the delay counts from the switch time, so with 0.6 set
                      // now the sights may rise 0.6 s, or 36 frames, later.
                      r.weapon.readyTimeAmt = 0.6f;
                      r.inv.switchTime = now;
                    },
                    0.6f},
        RefusalCase{"Reloading", [](const Rig& r, float) { r.aim.reloading = true; }, 0},
        RefusalCase{"LastReloadWindow",
                    [](const Rig& r, float now) { r.weapon.reloadLastStartTime = now; }, 1.2f},
        RefusalCase{"SlotZero", [](const Rig& r, float) { r.inv.currentSlot = 0; }, 0},
        RefusalCase{"NearlyDead", [](const Rig& r, float) { r.vitals.hitPoints = 1; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// `dropped` is the expected outcome: whether the pose goes down after a shot.
struct BlockCase {
  const char* name;
  bool shootFromBlock;
  bool dropped;
};

class BlockAfterShot : public AimTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockAfterShot, ABlockingWeaponDropsItsBlockPoseForFireRateAfterEachShot) {
  const BlockCase& c = GetParam();
  // With zoomIsBlock set, the sights pose stands for the block, so sightsPose is what the test
  // watches.
  weapon->zoomIsBlock = true;
  weapon->shootFromBlock = c.shootFromBlock;
  weapon->fireRate = 0.5f;
  Begin();
  vitals->zoomed = true;
  Play("", 0.5f);
  ASSERT_TRUE(aim->sightsPose) << "blocking";
  // Stamping the start time stands in for a shot; no trigger is pulled, and the pose logic sees
  // only the time.
  weapon->shootStartTime = Now();
  std::vector<double> flips;
  bool last = true;
  Play("", 1.0f, [&] {
    // Records each change of pose as seconds since the shot. `last` starts true because the pose
    // was just asserted to be up.
    if (aim->sightsPose != last) flips.push_back(Time::time() - weapon->shootStartTime);
    last = aim->sightsPose;
  });
  if (!c.dropped) {
    EXPECT_TRUE(flips.empty()) << "blocks through the shot";
    return;
  }
  // Exactly two changes: down on the frame after the shot, and up again when the 0.5 s of fireRate
  // have passed.
  ASSERT_EQ(flips.size(), 2u);
  EXPECT_NEAR(flips[0], 1 / 60.0, 1e-3) << "drops at the next frame";
  EXPECT_NEAR(flips[1], 0.5, 1.5 / 60) << "back after fireRate";
  // The trace shows the same: block off, block on.
  const auto lines = Lines("aim");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2]["sights"], false);
  EXPECT_EQ(lines.back()["sights"], true);
}

INSTANTIATE_TEST_SUITE_P(Aim, BlockAfterShot,
                         ::testing::Values(BlockCase{"Drops", false, true}, BlockCase{"ShootsFromBlock", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same aim with and without the teleport; the second case shows that the snap comes from the
// teleport.
struct SnapCase {
  const char* name;
  bool teleport;
};

class TeleportSnap : public AimTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(TeleportSnap, RightAfterATeleportStandingStillTheWeaponSnapsInsteadOfSwinging) {
  // The teleport is timed for 1.5 s, just where Begin stops playing, so it coincides with the
  // raising of the sights.
  Begin(GetParam().teleport ? "at 1.5 send Course StartAt \"Open Field\"\n" : "");
  vitals->zoomed = true;
  Play("", 2 / 60.0f);  // the pose is picked, then placed
  // How far the weapon's position still is from its target, summed over x and y.
  const float gap = std::fabs(aim->newPos.x - aim->nextPos.x) + std::fabs(aim->newPos.y - aim->nextPos.y);
  const float hipToSights = std::fabs(weapon->zoomXPosition - weapon->unzoomXPosition);
  if (GetParam().teleport) {
    EXPECT_LT(gap, 1e-4f) << "snapped (the idle sway moves the target a little each frame)";
    EXPECT_NEAR(weapon->transform().localPosition().x, weapon->zoomXPosition, 0.002f) << "at the sights";
  } else {
    // Without the teleport, two frames must leave more than half of the hip-to-sights distance to
    // go.
    EXPECT_GT(gap, 0.5f * hipToSights) << "still on its way";
  }
}

INSTANTIATE_TEST_SUITE_P(Aim, TeleportSnap, ::testing::Values(SnapCase{"Teleported", true}, SnapCase{"Standing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// `kick` is the expected offset along z while the recoil lasts; negative is backward. Aimed, it is
// 0.7 of the hip value: 0.7 * 0.025 = 0.0175.
struct RecoilCase {
  const char* name;
  bool aimed;
  float kick;
};

class BackwardRecoil : public AimTest, public ::testing::WithParamInterface<RecoilCase> {};

TEST_P(BackwardRecoil, LastsATenthOfASecondAfterEachShotAndIsSmallerWhenAiming) {
  Begin();
  vitals->zoomed = GetParam().aimed;
  // A second lets the weapon settle in its pose, so restZ holds no leftover motion from raising
  // the sights.
  Play("", 1.0f);
  const float restZ = weapon->transform().localPosition().z;
  weapon->shootStartTime = Now();
  double held = 0;
  float deepest = 0;
  Play("", 0.6f, [&] {
    // The target is nonzero only during the kick, so adding 1/60 for each such frame measures its
    // length: six frames make 0.1 s.
    if (aim->zPosRecNext != 0) {
      held += 1 / 60.0;
      EXPECT_FLOAT_EQ(aim->zPosRecNext, GetParam().kick);
    }
    // Backward is negative, so the smallest offset is the deepest point of the kick.
    deepest = std::min(deepest, weapon->transform().localPosition().z - restZ);
  });
  EXPECT_NEAR(held, 0.1, 1.5 / 60) << "the kick target lasts 0.1 s";
  // From the hip, the deepest point must lie between -0.0025 and -0.025: the weapon visibly moved,
  // but smoothing kept it short of the full kick.
  EXPECT_LT(deepest, 0.1f * GetParam().kick) << "the weapon went back";
  EXPECT_GT(deepest, GetParam().kick) << "but not past the kick";
  EXPECT_NEAR(weapon->transform().localPosition().z, restZ, 0.002f) << "and returns";
}

INSTANTIATE_TEST_SUITE_P(Aim, BackwardRecoil,
                         ::testing::Values(RecoilCase{"Hip", false, -0.025f}, RecoilCase{"Aimed", true, -0.0175f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The inputs that bring about a stance, and the weapon offsets it should end with.
struct StanceCase {
  const char* name;
  const char* script;  // after settling at 1.5 s
  bool moving;
  float bobMove, sideMove;  // expected, from the values the test sets below
  bool sprintShift;         // the weapon shifts sideways as when running
};

class StancePoses : public AimTest, public ::testing::WithParamInterface<StanceCase> {};

TEST_P(StancePoses, EachStanceHoldsTheWeaponAtItsOwnHeightAndSide) {
  const StanceCase& c = GetParam();
  // The heights all differ, so a stance that used another's value would fail: crouched is -0.02,
  // crouch-walking -0.03, walking -0.008.
  weapon->crouchYPosition = -0.02f;
  weapon->crouchWalkYPosition = -0.03f;
  weapon->crouchXPosition = -0.015f;
  weapon->walkYPosition = -0.008f;
  weapon->sprintYPosition = 0.0075f;
  Begin(c.script);
  // Plays on to 4 s. The latest input of any case comes at 2.8 s, which leaves 1.2 s for the
  // offsets to reach their ends.
  Play("", 2.5f);
  ASSERT_EQ(walker->moving, c.moving);
  EXPECT_NEAR(aim->bobMove, c.bobMove, 1e-6f);
  EXPECT_NEAR(aim->sideMove, c.sideMove, 1e-6f);
  EXPECT_NEAR(aim->sprintXPositionAmt, c.sprintShift ? weapon->sprintXPosition : 0, 1e-6f);
  EXPECT_EQ(aim->nextFov, 75) << "no stance but a forward run widens the view";
  if (!c.moving) {
    // Standing still the weapon has settled on its place (up to the breathing sway).
    const engine::Vector3 p = weapon->transform().localPosition();
    // For the crouched case this means 0.02 below the hip height and, on the next line, 0.015 to
    // the negative side of the hip position.
    EXPECT_NEAR(p.y, weapon->unzoomYPosition + c.bobMove, 0.002f);
    EXPECT_NEAR(p.x, weapon->unzoomXPosition + c.sideMove, 0.002f);
  }
}

// Crouch and Prone are pressed and released, and the stance stays. Crawling expects 0.015 plus the
// sprintYPosition of 0.0075, or 0.0225, together with the full sideways shift of a run.
INSTANTIATE_TEST_SUITE_P(
    Aim, StancePoses,
    ::testing::Values(StanceCase{"Standing", "", false, 0, 0, false},
                      StanceCase{"Walking", "at 1.6 axis Joystick Move Y 0.6\n", true, -0.008f, 0, false},
                      StanceCase{"Crouched", "at 1.6 press Crouch\nat 1.7 release Crouch\n", false, -0.02f, -0.015f,
                                 false},
                      StanceCase{"CrouchWalking",
                                 "at 1.6 press Crouch\nat 1.7 release Crouch\nat 2.5 axis Joystick Move Y 0.6\n", true,
                                 -0.03f, -0.015f, false},
                      // Crawling lowers the weapon aside as running does, without the wider view.
                      StanceCase{"Crawling",
                                 "at 1.6 press Prone\nat 1.7 release Prone\nat 2.8 axis Joystick Move Y 0.6\n", true,
                                 0.015f + 0.0075f, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
