// Every weapon of the rig on the shipped weapons range, played by a run
// script as a person would: each is selected, fired, reloaded and swung, and
// the trace shows it.
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "player/script_driver.h"
#include "weapons/shell_ejection.h"
#include "weapons/range_fixture.h"
#include "weapons/range_target.h"

namespace {

using zorn_test::WeaponsRange;

std::string Read(const char* path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(WeaponsRange, EveryWeaponFiresReloadsAndSwingsInAScriptedRun) {
  {
    zorn_test::ScriptDriver driver(w, Read(ZORN_SOURCE_DIR "/tests/fixtures/weapons/range_every_weapon.txt"));
    Wait(42);
  }
  struct Expect {
    const char* weapon;
    bool reloads, swings;
  };
  const Expect all[] = {{"Pistol", true, true},       {"SMG", true, true},          {"Assault Rifle", true, true},
                        {"Shotgun", true, true},      {"Sniper Rifle", true, true}, {"Bow", false, true},
                        {"Grenade", false, false}};
  std::map<std::string, int> shots, reloads, melees;
  for (const auto& l : Lines("weapon_shot")) shots[l["weapon"]] += !l["melee"].get<bool>();
  for (const auto& l : Lines("weapon_reload")) reloads[l["weapon"]] += l["op"] == "end";
  for (const auto& l : Lines("weapon_melee")) ++melees[l["weapon"]];
  for (const Expect& e : all) {
    SCOPED_TRACE(e.weapon);
    EXPECT_GE(shots[e.weapon], 1);
    EXPECT_EQ(reloads[e.weapon] >= 1, e.reloads);
    EXPECT_EQ(melees[e.weapon], e.swings ? 1 : 0);
  }
  EXPECT_GT(shots["SMG"], 3) << "automatic";
  EXPECT_EQ(shots["Pistol"], 1) << "semi-automatic";
  // The bow and the grenade went through their charge.
  EXPECT_EQ(Lines("weapon_release").size(), 2u);
  // Shots straight down the range meet the NPC target's head.
  int heads = 0;
  for (const auto& h : Lines("range_hit")) heads += h["head_shot"].get<bool>();
  EXPECT_GT(heads, 0);
  auto* head = w.Find("NPC Target/Head")->GetComponent<game::RangeTarget>();
  EXPECT_GT(head->damageTaken, 0);
}

TEST_F(WeaponsRange, ARifleShotFlashesLightsUpAndThrowsACasing) {
  Own({zorn_test::kRifle}, zorn_test::kRifle);
  engine::GameObject* rifle = &inv->WeaponAt(zorn_test::kRifle)->gameObject();
  auto* flash = rifle->transform().Find("Mesh/Muzzle/Flash")->gameObject().GetComponent<engine::MeshRenderer>();
  auto* light = rifle->transform().Find("Mesh/Muzzle/Muzzle Light")->gameObject().GetComponent<engine::Light>();
  ASSERT_TRUE(flash && light);
  EXPECT_FALSE(flash->enabled());
  std::vector<game::ShellEjection*> casings;
  w.FindObjectsOfType(casings);
  const size_t before = casings.size();
  Tap("Fire");
  EXPECT_TRUE(flash->enabled());
  EXPECT_TRUE(light->enabled());
  EXPECT_GT(light->intensity, 7.0f);
  w.FindObjectsOfType(casings);
  EXPECT_EQ(casings.size(), before + 1) << "a casing out of the pool";
  // The flash fades at 6.5 a second from at most 0.5, the light after its hold.
  Wait(0.3f);
  EXPECT_FALSE(flash->enabled());
  EXPECT_FALSE(light->enabled());
}

// The casing leaves the weapon with its push (sideways, up and forward in the
// weapon's frame), not from rest.
TEST_F(WeaponsRange, ACasingLeavesTheRifleWithItsEjectionPush) {
  Own({zorn_test::kRifle}, zorn_test::kRifle);
  game::WeaponBehavior* rifle = inv->WeaponAt(zorn_test::kRifle);
  std::vector<game::ShellEjection*> casings;
  w.FindObjectsOfType(casings);
  const size_t before = casings.size();
  engine::Input::SetButton("Fire", true);
  for (int i = 0; i < 30 && casings.size() == before; ++i) {
    testsupport::Frames(w, 1);
    w.FindObjectsOfType(casings);
  }
  engine::Input::SetButton("Fire", false);
  ASSERT_GT(casings.size(), before);
  const engine::Vector3 v = casings.back()->GetComponent<engine::Rigidbody>()->velocity();
  const engine::Vector3 local = rifle->transform().InverseTransformDirection(v);
  EXPECT_GT(glm::length(v), 0.5f) << "pushed out";
  ASSERT_NE(rifle->shellSide, 0);
  ASSERT_NE(rifle->shellUp, 0);
  EXPECT_GT(local.x * rifle->shellSide, 0) << "to its side";
  EXPECT_GT(local.y * rifle->shellUp, 0) << "and up";
}

}  // namespace
