// Reloading: whole magazines, shell by shell, its cancel rules and the
// automatic reload, checked on the counts and through the trace.
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/firing_fixture.h"

namespace {

using Reload = zorn_test::FiringRange;

// Both cases start at 12 rounds. With 100 in reserve the 18 missing rounds come out of it, leaving
// 82; with only 10, all of them go in and the magazine stops at 22.
TEST_F(Reload, AMagazineTakesWhatTheReserveHas) {
  struct Case {
    int reserve, loaded, left;
  };
  Settle();
  for (const Case& c : {Case{100, 30, 82}, Case{10, 22, 0}}) {
    SCOPED_TRACE(c.reserve);
    weapon->bulletsLeft = 12;
    weapon->ammo = c.reserve;
    Tap("Reload");
    // The counts must not move until the reload ends, between 1.7 and 1.8 seconds after the tap.
    Play(1.7f);
    EXPECT_EQ(weapon->bulletsLeft, 12) << "still reloading";
    EXPECT_TRUE(weapon->reloading);
    Play(0.1f);
    EXPECT_EQ(weapon->bulletsLeft, c.loaded);
    EXPECT_EQ(weapon->ammo, c.left);
    EXPECT_FALSE(weapon->reloading);
    const auto end = Lines("weapon_reload").back();
    EXPECT_EQ(end["op"], "end");
    EXPECT_EQ(end["loaded"], c.loaded);
    EXPECT_EQ(end["ammo"], c.left);
  }
  EXPECT_EQ(Lines("weapon_reload").size(), 4u) << "start and end of each";
}

class ShellReload : public zorn_test::FiringRange {
 protected:
  // One shell a step against a clip of eight makes this a shell loader. The base setup runs first
  // because the lines after it write to the weapon.
  void SetUp() override {
    FiringRange::SetUp();
    weapon->bulletsPerClip = 8;
    weapon->bulletsToReload = 1;
    weapon->fireRate = 0.9f;
    weapon->ammo = 20;
  }
};

// From 5 shells: 6 on the tap, 7 at about 1.75 seconds and 8 at about 3.5, so three shells leave
// 17 of the 20 in reserve.
TEST_F(ShellReload, FirstShellAtOnceThenOneEachReloadTime) {
  weapon->bulletsLeft = 5;
  Settle();
  Tap("Reload");
  EXPECT_EQ(weapon->bulletsLeft, 6) << "the first shell goes in at once";
  Play(1.7f);
  EXPECT_EQ(weapon->bulletsLeft, 6);
  Play(0.1f);
  EXPECT_EQ(weapon->bulletsLeft, 7);
  EXPECT_FALSE(weapon->lastReload);
  Play(1.75f);
  EXPECT_EQ(weapon->bulletsLeft, 8);
  EXPECT_EQ(weapon->ammo, 17);
  EXPECT_TRUE(weapon->lastReload) << "the closing animation after the last shell";
  EXPECT_NEAR(weapon->reloadLastStartTime, engine::Time::time(), 0.1);
  // One more step finds the magazine full and stops.
  Play(1.8f);
  EXPECT_FALSE(weapon->reloading);
  EXPECT_EQ(weapon->bulletsLeft, 8);
  std::vector<std::string> ops;
  for (const auto& l : Lines("weapon_reload")) ops.push_back(l["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"start", "shell", "shell", "shell", "end"}));
  int last = 0;
  for (const auto& s : Lines("sound")) last += s["clip"] == "reload_last";
  EXPECT_EQ(last, 1);
}

TEST_F(ShellReload, FiringInterruptsOnlyWithTwoShellsInAndAShellDue) {
  struct Case {
    int loaded;
    float firstShotAfter;  // seconds after the reload began
  };
  Settle();
  // Two shells already: the shot waits for the next shell's moment. None:
  // one shell, then a second, and only then the shot.
  for (const Case& c : {Case{5, 1.75f}, Case{0, 3.5f}}) {
    SCOPED_TRACE(c.loaded);
    weapon->bulletsLeft = c.loaded;
    Tap("Reload");
    // Steps back two frames at 60 a second, to count from about when the tap began.
    const double began = engine::Time::time() - 2 / 60.0;
    Press("Fire");
    const size_t before = Lines("weapon_shot").size();
    double shotAt = -1;
    Play(4.0f, 60, [&] {
      // Keeps the first frame that shows a shot newer than this reload; one left from the earlier
      // case started before `began` and is ignored.
      if (shotAt < 0 && weapon->shootStartTime > began) shotAt = engine::Time::time();
    });
    Press("Fire", false);
    ASSERT_GT(Lines("weapon_shot").size(), before);
    EXPECT_NEAR(shotAt - began, c.firstShotAfter, 2 / 60.0);
    EXPECT_FALSE(weapon->reloading) << "the shot ended the reload";
    Play(4.0f);
  }
}

// A reload takes about 1.75 seconds, so 1.2 is past half way and the magazine still fills, while
// 0.3 is not and it stays empty.
TEST_F(Reload, SprintingCancelsAndPastHalfWayAnAutomaticReloadCompletes) {
  struct Case {
    float into;  // seconds into the reload when the sprint starts
    int loaded;
  };
  Settle();
  for (const Case& c : {Case{1.2f, 30}, Case{0.3f, 0}}) {
    SCOPED_TRACE(c.into);
    weapon->bulletsLeft = 0;
    weapon->ammo = 60;
    Play(0.2f);
    ASSERT_TRUE(weapon->reloading) << "empty: it reloads by itself";
    // The 0.2 seconds already played count towards the case's time: 1.2 leaves 1.0 to play, 0.3
    // leaves 0.1.
    Play(c.into - 0.2f);
    engine::Input::SetAxis("Joystick Move Y", 1);
    Press("Sprint");
    Play(0.5f);
    EXPECT_FALSE(weapon->reloading);
    EXPECT_EQ(weapon->bulletsLeft, c.loaded);
    EXPECT_EQ(Lines("weapon_reload").back()["op"], c.loaded ? "end" : "cancel");
    Press("Sprint", false);
    engine::Input::SetAxis("Joystick Move Y", 0);
    Play(3.0f);
  }
}

TEST_F(Reload, AnEmptyGunReloadsByItselfButNotWhileLowered) {
  weapon->bulletsLeft = 3;
  Settle();
  Press("Fire");
  Play(0.5f);
  Press("Fire", false);
  EXPECT_EQ(weapon->bulletsLeft, 0);
  Play(0.05f);
  EXPECT_TRUE(weapon->reloading) << "fireRate after the last shot";
  EXPECT_EQ(Lines("weapon_reload").back()["op"], "start");
  Play(2.0f);
  EXPECT_EQ(weapon->bulletsLeft, 30);

  // Lowered for a sprint it waits until the weapon is up again.
  engine::Input::SetAxis("Joystick Move Y", 1);
  Press("Sprint");
  Play(0.5f);
  // Emptied only once the sprint has lowered the weapon; any earlier, the automatic reload could
  // start before the sprint.
  weapon->bulletsLeft = 0;
  Play(0.5f);
  EXPECT_FALSE(weapon->canShoot);
  EXPECT_FALSE(weapon->reloading);
  Press("Sprint", false);
  engine::Input::SetAxis("Joystick Move Y", 0);
  Play(1.0f);
  // Either state shows that the reload began after the sprint, whether or not it has finished by
  // now.
  EXPECT_TRUE(weapon->reloading || weapon->bulletsLeft == 30);
}

}  // namespace
