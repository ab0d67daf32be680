// Dead-zone aiming on the movement course: the look input turns the weapon
// inside the weapon's limits while the view holds, and the view turns only
// past them; switching it off hands the weapon's turn to the view. With
// dead-zone zooming the mode follows the sights and the crosshair starts hidden.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "player/smooth_mouse_look.h"
#include "weapons/aim_fixture.h"

namespace {

using DeadZone = zorn_test::AimCourse;

float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
  return glm::degrees(std::acos(engine::Clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST_F(DeadZone, TheWeaponTurnsInsideItsLimitsBeforeTheViewAndHandsItsTurnBackWhenSwitchedOff) {
  auto* look = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::SmoothMouseLook>();
  ASSERT_TRUE(look);
  Begin("at 1.6 press \"Toggle Deadzone Aiming\"\nat 1.65 release \"Toggle Deadzone Aiming\"\n"
        "at 4.6 press \"Toggle Deadzone Aiming\"\nat 4.65 release \"Toggle Deadzone Aiming\"\n");
  Play("", 0.2f);
  ASSERT_TRUE(pivot->deadzoneLooking);
  const float yaw0 = look->rotationX;

  // A small turn: 0.5 a frame for six frames moves the weapon 3 degrees, not the view.
  engine::Input::SetAxis("Mouse X", 0.5f);
  Play("", 0.1f);
  engine::Input::SetAxis("Mouse X", 0);
  Play("", 0.2f);
  EXPECT_TRUE(look->dzAiming);
  EXPECT_NEAR(look->rotationX, yaw0, 1e-4f) << "the view holds";
  EXPECT_NEAR(pivot->sumX, 3, 1e-3f);
  const engine::Vector3 camFwd = mainCam->transform().forward();
  EXPECT_NEAR(AngleBetween(weapon->weaponLookDirection, camFwd), 3, 0.1f) << "the weapon's ray turned with it";
  EXPECT_GT(glm::dot(weapon->weaponLookDirection, mainCam->transform().right()), 0) << "to the right";

  // On to the limit of 48 degrees (45 frames at 1) and 15 frames past it: the view takes those.
  engine::Input::SetAxis("Mouse X", 1);
  Play("", 1.0f);
  engine::Input::SetAxis("Mouse X", 0);
  EXPECT_NEAR(pivot->sumX, weapon->horizontalDZ, 1e-3f) << "held at the limit";
  EXPECT_NEAR(look->rotationX - yaw0, 15 * look->sensitivityAmt, look->sensitivityAmt + 1e-3f);
  const float viewed = look->rotationX;

  // Switched off (at 4.6 s): the view turns to where the weapon pointed, the weapon re-centres.
  Play("", 1.8f);
  EXPECT_FALSE(pivot->deadzoneLooking);
  EXPECT_FALSE(look->dzAiming);
  EXPECT_NEAR(look->rotationX, viewed + weapon->horizontalDZ, 1e-3f);
  EXPECT_NEAR(pivot->sumX, 0, 1e-3f);
  EXPECT_NEAR(AngleBetween(weapon->weaponLookDirection, mainCam->transform().forward()), 0, 0.5f);
  // And the look applies its input again.
  engine::Input::SetAxis("Mouse X", 0.5f);
  Play("", 0.1f);
  engine::Input::SetAxis("Mouse X", 0);
  EXPECT_NEAR(look->rotationX, viewed + weapon->horizontalDZ + 6 * 0.5f * look->sensitivityAmt, 1e-3f);
}

TEST_F(DeadZone, ThePitchStopsAtItsOwnUpperAndLowerLimits) {
  auto* look = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::SmoothMouseLook>();
  Begin("at 1.6 press \"Toggle Deadzone Aiming\"\nat 1.65 release \"Toggle Deadzone Aiming\"\n");
  Play("", 0.2f);
  const float pitch0 = look->rotationY;
  struct Case {
    float lookY, limit;
  };
  for (const Case c : {Case{1, weapon->verticalDZUpper}, Case{-1, -weapon->verticalDZLower}}) {
    SCOPED_TRACE(c.lookY);
    engine::Input::SetAxis("Mouse Y", c.lookY);
    Play("", 1.0f);
    engine::Input::SetAxis("Mouse Y", 0);
    EXPECT_NEAR(pivot->sumY, c.limit, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(0, pivot->transform().localEulerAngles().x), -c.limit, 0.5f)
        << "the pivot pitched with it";
  }
  // The view took only the frames past the limits: 29 up (stopped at its own
  // limit), then 17 down.
  const float sens = look->sensitivityAmt;
  EXPECT_NEAR(look->rotationY, std::min(pitch0 + 29 * sens, look->maximumY) - 17 * sens, 1e-3f);
}

TEST_F(DeadZone, DeadZoneZoomingHidesTheCrosshairAndFollowsTheSights) {
  auto* look = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::SmoothMouseLook>();
  Begin("at 1.6 send \"Players/PlayerRig/Camera Object/Weapon Rig/Weapon Pivot\" ToggleDeadzoneZooming\n");
  Play("", 0.1f);
  ASSERT_TRUE(pivot->deadzoneZooming);
  EXPECT_FALSE(pivot->deadzoneLooking);
  EXPECT_EQ(vitals->reticleColor.a, 0);
  engine::Image* crosshair = vitals->crosshair.get();
  ASSERT_TRUE(crosshair);
  EXPECT_EQ(crosshair->color.a, 0);
  EXPECT_FALSE(look->dzAiming) << "not aiming yet";

  ASSERT_GT(weapon->zoomFOV, pivot->maxFreeAimFOV);
  vitals->zoomed = true;
  Play("", 0.1f);  // the pivot takes the sights up within a frame
  const float yaw0 = look->rotationX;
  engine::Input::SetAxis("Mouse X", 0.5f);
  Play("", 0.1f);
  engine::Input::SetAxis("Mouse X", 0);
  Play("", 1.0f);
  EXPECT_TRUE(aim->dzAiming);
  EXPECT_TRUE(look->dzAiming);
  EXPECT_NEAR(look->rotationX, yaw0, 1e-4f) << "the weapon moved, not the view";
  EXPECT_NEAR(mainCam->fieldOfView, weapon->zoomFOVDz, 0.1f) << "the dead-zone view";

  vitals->zoomed = false;
  Play("", 0.1f);
  EXPECT_FALSE(aim->dzAiming);
  EXPECT_FALSE(look->dzAiming);
  EXPECT_NEAR(look->rotationX, yaw0 + 3, 1e-3f) << "the weapon's turn went to the view";
}

// Raising the sights suspends dead-zone looking; lowering them brings it back.
TEST_F(DeadZone, AimingSuspendsDeadZoneLookingUntilItEnds) {
  Begin("at 1.6 press \"Toggle Deadzone Aiming\"\nat 1.65 release \"Toggle Deadzone Aiming\"\n");
  Play("", 0.2f);
  ASSERT_TRUE(pivot->deadzoneLooking);
  vitals->zoomed = true;
  Play("", 0.2f);
  EXPECT_FALSE(pivot->deadzoneLooking);
  EXPECT_TRUE(pivot->dzAimState);
  vitals->zoomed = false;
  Play("", 0.1f);
  EXPECT_TRUE(pivot->deadzoneLooking);
  EXPECT_FALSE(pivot->dzAimState);
}

// In sway-leading mode the weapon runs ahead of a turn and the crosshair goes with it.
TEST_F(DeadZone, SwayLeadingPutsTheWeaponAheadOfTheTurnAndBack) {
  Begin("at 1.6 send \"Players/PlayerRig/Camera Object/Weapon Rig/Weapon Pivot\" ToggleSwayLeadingMode\n");
  Play("", 0.1f);
  ASSERT_TRUE(pivot->swayLeadingMode);
  engine::Input::SetAxis("Mouse X", 1);
  Play("", 0.5f);
  EXPECT_GT(pivot->sumX, 0.5f) << "ahead, to the right";
  EXPECT_TRUE(pivot->leadingCrosshair);
  engine::Input::SetAxis("Mouse X", 0);
  Play("", 2.0f);
  EXPECT_NEAR(pivot->sumX, 0, 0.01f) << "back on the centre line";
}

// The crosshair sits where the weapon's ray meets the world, not at the centre.
TEST_F(DeadZone, TheCrosshairFollowsTheWeaponsRay) {
  vitals->SetEnabled(true);
  Begin("at 1.6 press \"Toggle Deadzone Aiming\"\nat 1.65 release \"Toggle Deadzone Aiming\"\n");
  Play("", 0.2f);
  engine::Image* c = vitals->crosshair.get();
  ASSERT_TRUE(c);
  auto* rt = c->gameObject().GetComponent<engine::RectTransform>();
  ASSERT_TRUE(rt);
  engine::Input::SetAxis("Mouse X", 1);
  Play("", 0.1f);
  engine::Input::SetAxis("Mouse X", 0);
  Play("", 0.1f);
  EXPECT_GT(rt->anchorMin.x, 0.52f) << "right of the centre, with the weapon";
  EXPECT_NEAR(rt->anchorMin.y, 0.5f, 0.01f);
  EXPECT_EQ(c->color.a, 1) << "dead-zone looking shows it fully";
}

}  // namespace
