// The player's life in the damage lab over time: hunger and thirst ticks
// that kill, death's single loss and its fade, a dead player's view that
// turns no more, the use key's tap rule, the "Game Type" wave texts, slow
// motion and the menu key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/services/prefs.h"
#include "engine/widgets/text.h"
#include "lab_fixture.h"
#include "player/kit_menu.h"
#include "player/level_load_fade.h"
#include "player/smooth_mouse_look.h"
#include "weapons/weapon_behavior.h"

namespace {

using engine::Time;
using zorn_test::LabFixture;

// Runs timed scripts of key presses and messages against the lab level and checks the outcome in
// two places: the trace lines the run leaves behind and the live fields of the player. Play starts
// a script and runs it up to a given second; Frames then carries the same run on, so script steps
// later than Play's end still happen. Tests therefore stop between steps to look at a passing
// state, or change a field by hand before going on. Trace counts cover the whole run so far, which
// is how events that must happen once are proved.
class VitalsWorld : public LabFixture {};

struct MeterCase {
  const char* name;
  const char* pad;
  const char* source;
  // Pointers to members let one test body work on either meter's fields.
  engine::Ref<engine::GameObject> game::FPSPlayer::*hud;
  float game::FPSPlayer::*points;
};

class MeterTicks : public VitalsWorld, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterTicks, AFullMeterDealsFiveEveryThreeSecondsAndTheTickThatKillsLosesTheLevelOnce) {
  vitals->hitPoints = 12;
  // Sixteen seconds leave room for more ticks after the fatal one, so the count of three also
  // shows that a dead player takes no more.
  Play(std::string("at 1 send \"Pads/") + GetParam().pad + "\" Fire\n", 16);
  const auto ticks = Lines("player_damage");
  ASSERT_EQ(ticks.size(), 3u);
  // From 12 in steps of 5. Health is not clamped at zero, so the fatal tick reports -3.
  const float lefts[] = {7, 2, -3};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ticks[i]["source"], GetParam().source);
    EXPECT_FLOAT_EQ(ticks[i]["amount"].get<float>(), 5);
    EXPECT_FLOAT_EQ(ticks[i]["left"].get<float>(), lefts[i]);
    if (i > 0) {
      EXPECT_NEAR(ticks[i]["t"].get<double>() - ticks[i - 1]["t"].get<double>(), 3, 0.05);
    }
  }
  EXPECT_EQ(Lines("player_death").size(), 1u);
  const auto losses = Lines("game_event");
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_EQ(losses[0]["event"], "GameLoose");
  EXPECT_EQ(losses[0]["reason"], 0);
}

TEST_P(MeterTicks, AMeterWhoseHudIsHiddenNeitherFillsNorHurtsUntilShownAgain) {
  const MeterCase& c = GetParam();
  engine::GameObject* hud = (vitals->*c.hud).get();
  ASSERT_TRUE(hud);
  EXPECT_FALSE(hud->activeSelf()) << "the rig starts with its meters off";
  Play(std::string("at 1 send \"Pads/") + c.pad + "\" Fire\n", 1.5f);
  ASSERT_TRUE(hud->activeInHierarchy());
  EXPECT_EQ(hud->GetComponent<engine::Text>()->text, std::string(c.name) + " : 100");
  hud->SetActive(false);
  vitals->*c.points = 50;
  Frames(10);
  EXPECT_TRUE(Lines("player_damage").empty());
  EXPECT_EQ(vitals->*c.points, 50) << "a hidden meter does not fill";
  hud->SetActive(true);
  Frames(1.0f / 60);
  EXPECT_EQ(vitals->*c.points, 51);
  vitals->*c.points = 100;
  Frames(0.1f);
  EXPECT_EQ(Lines("player_damage").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Vitals, MeterTicks,
                         ::testing::Values(MeterCase{"Hunger", "Starve", "hunger", &game::FPSPlayer::hungerHud,
                                                     &game::FPSPlayer::hungerPoints},
                                           MeterCase{"Thirst", "Parch", "thirst", &game::FPSPlayer::thirstHud,
                                                     &game::FPSPlayer::thirstPoints}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VitalsWorld, ADeadPlayersViewNoLongerTurns) {
  engine::GameObject* camObj = w.Find("PlayerRig/Camera Object");
  ASSERT_TRUE(camObj);
  auto* look = camObj->GetComponent<game::SmoothMouseLook>();
  ASSERT_TRUE(look);
  Play("at 1 send \"Pads/Hit 50 Front\" Fire\nat 1 send \"Pads/Hit 50 Front\" Fire\n", 1.2f);
  ASSERT_EQ(Lines("player_death").size(), 1u);
  EXPECT_FALSE(look->enabled()) << "switched off at death, as the movement is";
  const float yaw = look->rotationX, pitch = look->rotationY;
  const float camYaw = camObj->transform().eulerAngles().y;
  engine::Input::SetAxis("Mouse X", 1);
  engine::Input::SetAxis("Mouse Y", 1);
  Frames(1);
  engine::Input::SetAxis("Mouse X", 0);
  engine::Input::SetAxis("Mouse Y", 0);
  EXPECT_EQ(look->rotationX, yaw);
  EXPECT_EQ(look->rotationY, pitch);
  EXPECT_NEAR(engine::DeltaAngle(camObj->transform().eulerAngles().y, camYaw), 0, 0.01f);
}

TEST_F(VitalsWorld, DeathLosesOnceAndFadesToBlackOverOnePointTwoSecondsThenClearsASecondLater) {
  // The two hits at 3 s kill together. The hit at 3.2 s and the direct Die at 3.4 s land during
  // the fade and must change nothing. Play stops one frame after death, while the fade is still
  // almost clear.
  Play("at 3 send \"Pads/Hit 50 Front\" Fire\nat 3 send \"Pads/Hit 50 Front\" Fire\n"
       "at 3.2 send \"Pads/Hit 50 Front\" Fire\nat 3.4 send \"PlayerRig/Player\" Die\n",
       3.0f + 1.0f / 60);
  engine::GameObject* fadeObj = vitals->levelLoadFadeObj.get();
  auto* fade = fadeObj->GetComponent<game::LevelLoadFade>();
  EXPECT_TRUE(fadeObj->activeSelf());
  EXPECT_LT(fade->alpha(), 0.05f);
  Frames(0.6f);
  EXPECT_NEAR(fade->alpha(), 0.5f, 0.05f);
  Frames(0.6f);
  EXPECT_NEAR(fade->alpha(), 1, 0.02f);
  // This makes 2.1 s since the first look, just short of the 1.2 s fade plus 1 s of black; the
  // next 0.2 s passes that 2.2 s mark.
  Frames(0.9f);
  EXPECT_TRUE(fadeObj->activeSelf()) << "black for a second";
  Frames(0.2f);
  EXPECT_FALSE(fadeObj->activeSelf());

  EXPECT_EQ(vitals->deaths(), 1);
  EXPECT_EQ(Lines("player_death").size(), 1u);
  const auto losses = Lines("game_event");
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_EQ(losses[0]["reason"], 0);
  // Hits on a dead player are ignored.
  EXPECT_EQ(Lines("player_damage").size(), 2u);
}

TEST_F(VitalsWorld, TheLevelStartUncoversTheViewAfterItsFirstMoments) {
  engine::GameObject* fadeObj = vitals->levelLoadFadeObj.get();
  auto* fade = fadeObj->GetComponent<game::LevelLoadFade>();
  Frames(0.5f);
  EXPECT_EQ(fade->alpha(), 1);
  // The view stays covered until about 0.8 s, then 0.75 s is half of a 1.5 s fade. The last check,
  // at 2.35 s, comes just after its end.
  Frames(0.3f + 0.75f);
  EXPECT_NEAR(fade->alpha(), 0.5f, 0.05f);
  Frames(0.8f);
  EXPECT_FALSE(fadeObj->activeSelf());
}

struct UseCase {
  const char* name;
  float hold;
  bool picked;
};

class UseTap : public VitalsWorld, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UseTap, ATapOnAUsableObjectPicksItUpTheFrameAfterReleaseAndAHoldDoesNothing) {
  const game::WeaponBehavior* pistol =
      w.Find("PlayerRig/Camera Object/Weapon Rig/Weapon Pivot/Pistol")->GetComponent<game::WeaponBehavior>();
  const int ammoBefore = pistol->ammo;
  Play("at 1 press Use\nat " + std::to_string(1 + GetParam().hold) + " release Use\n", 3);
  const auto uses = Lines("player_use");
  const auto picks = Lines("player_pickup");
  ASSERT_EQ(uses.size(), GetParam().picked ? 1u : 0u);
  ASSERT_EQ(picks.size(), uses.size());
  EXPECT_EQ(w.FindByPath("Pistol Ammo") != nullptr, !GetParam().picked);
  if (!GetParam().picked) return;
  EXPECT_EQ(uses[0]["object"], "Pistol Ammo");
  int releaseFrame = -1;
  for (const auto& l : Lines("script"))
    if (l["action"] == "release") releaseFrame = l["frame"];
  EXPECT_EQ(uses[0]["frame"], releaseFrame + 1);
  EXPECT_EQ(pistol->ammo, ammoBefore + 12);
}

// The cases put the limit of a tap between 0.35 s and 0.6 s.
INSTANTIATE_TEST_SUITE_P(Vitals, UseTap,
                         ::testing::Values(UseCase{"Tap", 0.2f, true}, UseCase{"JustUnderTheWindow", 0.35f, true},
                                           UseCase{"Hold", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GameTypeCase {
  const char* name;
  int value;  // -1: no key
  bool waves;
};

class GameType : public VitalsWorld, public ::testing::WithParamInterface<GameTypeCase> {};

TEST_P(GameType, OnlyWaveSurvivalShowsTheWaveTexts) {
  // The missing key is a case of its own, since it must act like story mode and not like waves.
  if (GetParam().value >= 0) engine::Prefs::SetInt("Game Type", GetParam().value);
  Frames(0.1f);
  for (const char* text : {"Wave Text", "Wave Text Shadow", "Warmup Text", "Warmup Text Shadow"})
    EXPECT_EQ(w.FindByPath((std::string("Canvas/") + text).c_str())->activeSelf(), GetParam().waves) << text;
}

INSTANTIATE_TEST_SUITE_P(Vitals, GameType,
                         ::testing::Values(GameTypeCase{"Missing", -1, false}, GameTypeCase{"Story", 0, false},
                                           GameTypeCase{"FactionWar", 1, false}, GameTypeCase{"Waves", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VitalsWorld, SlowMotionShortensThePhysicsStepWithTheTimeScaleAndGivesBothBack) {
  Frames(0.5f);
  // Taken at normal speed, as the base for both scaled steps below.
  const float step = Time::fixedDeltaTime();
  vitals->ActivateBulletTime(2);
  Frames(0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.35f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step * 0.35f);
  vitals->ActivateBulletTime(20);  // already on: no longer
  // At a scale of 0.35, two game seconds last about 5.7 real ones, and 6.5 have passed by the end
  // of this call. Had the second call's 20 counted, slow motion would still be on.
  Frames(6);                       // two seconds of game time, then the way back
  EXPECT_FALSE(vitals->bulletTimeActive);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step);
  // A time scale set by someone else is left alone.
  Time::SetTimeScale(0.5f);
  Frames(0.5f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  // The physics step still follows the foreign scale, though the scale itself is not reset.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step * 0.5f);
}

TEST_F(VitalsWorld, TheMenuKeyOpensTheKitMenuAndFreezesTimeAndClosingItRestoresBoth) {
  auto* menu = dynamic_cast<engine::Component*>(w.Find("PlayerRig/Camera Object")->GetComponent<game::KitMenuLink>());
  ASSERT_TRUE(menu);
  Play("at 1 press Main Menu\nat 1.1 release Main Menu\nat 2 press Main Menu\nat 2.1 release Main Menu\n", 1.5f);
  EXPECT_TRUE(menu->enabled());
  EXPECT_TRUE(vitals->menuDisplayed);
  EXPECT_EQ(Time::timeScale(), 0);
  Frames(1);
  EXPECT_FALSE(menu->enabled());
  EXPECT_FALSE(vitals->menuDisplayed);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(VitalsWorld, WalkingOntoAPadDoesItsActionOnce) {
  vitals->hitPoints = 40;
  // Stick at -1 walks backwards, onto the pad.
  Play("at 1 axis Joystick Move Y -1\nat 5 axis Joystick Move Y 0\n", 5);
  const auto heals = Lines("player_heal");
  ASSERT_EQ(heals.size(), 1u) << "the heal pad lies behind the start";
  // The pad gives 50 on top of the 40 set above; a repeat would add a second heal line.
  EXPECT_EQ(heals[0]["left"], 90);
}

}  // namespace
