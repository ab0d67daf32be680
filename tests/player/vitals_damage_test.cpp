// Hits on the player in the damage lab: which pain sound plays, blocking with
// an aiming melee weapon, invulnerability, regeneration, the lean collider,
// and what a player without its scene pieces logs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "lab_fixture.h"
#include "player/lean_collider_damage.h"
#include "player/own_hits.h"
#include "player/pain_fade.h"
#include "player/weapon_links.h"

namespace {

using engine::Log;
using zorn_test::LabFixture;

// A melee weapon that blocks while aimed, in a one-weapon inventory.
struct TestBlade : engine::Component, game::HeldWeapon {
  static constexpr const char* kTypeName = "VitalsTestBlade";
  // The blade never reports a reload and ignores a cancelled pull, so neither gets in the way of
  // the blocking under test.
  bool CheckForReload() override { return false; }
  void CancelWeaponPull(bool) override {}
};
// Hands out whatever pointer it was given, null until GiveBlade sets it; the world keeps the blade
// itself.
struct TestInventory : engine::Component, game::InventoryLink {
  static constexpr const char* kTypeName = "VitalsTestInventory";
  game::HeldWeapon* weapon = nullptr;
  game::HeldWeapon* currentWeapon() const override { return weapon; }
};

class Vitals : public LabFixture {
 protected:
  // Runs one frame of the lab, so times in a test that calls it start one frame later.
  TestBlade* GiveBlade() {
    // The rig links its own inventory in its first frame; this one-weapon holder takes its place after that.
    Frames(kStep);
    engine::GameObject* holder = w.CreateObject("Weapon", At("PlayerRig/Camera Object"));
    auto* inv = holder->AddComponent<TestInventory>();
    auto* blade = w.CreateObject("Blade", &holder->transform())->AddComponent<TestBlade>();
    blade->meleeSwingDelay = 0.3f;
    blade->zoomIsBlock = true;
    // Takes 0.8 off a blocked hit: 50 becomes 10, the figure the blocking tests expect.
    blade->blockDefenseAmt = 0.8f;
    blade->fireRate = 0.5f;
    inv->weapon = blade;
    // Swapped in last, when the holder already has its inventory and blade, so the player never
    // sees a half-built weapon.
    vitals->weaponObj = holder;
    return blade;
  }
  // Clips in the order they were traced, from the start of the run, so a silent hit shows as a
  // missing entry.
  std::vector<std::string> PainClips() {
    std::vector<std::string> out;
    for (const auto& l : Lines("player_pain")) out.push_back(l["clip"]);
    return out;
  }
};

struct PainCase {
  const char* name;
  float hitPoints;
  float damage;
  const char* clip;
};

class PainSounds : public Vitals, public ::testing::WithParamInterface<PainCase> {};

TEST_P(PainSounds, TheHitSizeAndWhatIsLeftChooseTheClipAndASecondHitSoonAfterIsSilent) {
  Frames(0.5f);
  vitals->hitPoints = GetParam().hitPoints;
  vitals->ApplyDamage(GetParam().damage, nullptr, false);
  Frames(0.4f);
  // Only 0.4 s after the first hit, so the pain timer still runs: the hit costs hit points and is
  // traced, but adds no clip.
  vitals->ApplyDamage(1, nullptr, false);
  EXPECT_EQ(PainClips(), std::vector<std::string>{GetParam().clip});
  // Once the pain timer has run out, the next hit is heard again.
  Frames(0.4f);
  // This is 0.8 s after the heard hit but only 0.4 s after the silent one. It is heard, so a
  // silent hit must not restart the timer.
  vitals->ApplyDamage(1, nullptr, false);
  EXPECT_EQ(PainClips().size(), 2u);
  const auto hits = Lines("player_damage");
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]["amount"], GetParam().damage);
  EXPECT_EQ(hits[0]["source"], "none");
  // Exact comparison works because the amounts are whole numbers, such as 100 - 25 = 75.
  EXPECT_EQ(hits[0]["left"], GetParam().hitPoints - GetParam().damage);
}

// Two things lead to painBig: the size of the hit, where 30 is still small and 35 is not, or what
// it leaves. The same 25 is small when it leaves 75 and big when it leaves 35.
INSTANTIATE_TEST_SUITE_P(Vitals, PainSounds,
                         ::testing::Values(PainCase{"Small", 100, 25, "painLittle"},
                                           PainCase{"ThirtyIsStillSmall", 100, 30, "painLittle"},
                                           PainCase{"Large", 100, 35, "painBig"},
                                           PainCase{"SmallButLeavesLittle", 60, 25, "painBig"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
  const char* name;
  const char* attacker;  // under Attackers/, or none
  bool melee;
  bool onlyBlockMelee;
  bool aiming;
  float taken;
};

class Blocking : public Vitals, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, AnAimedBlockCoversHitsFromInsideItsConeOnly) {
  TestBlade* blade = GiveBlade();
  blade->onlyBlockMelee = GetParam().onlyBlockMelee;
  Frames(0.5f);
  // No frame runs between this and the hit, so ApplyDamage sees exactly the value set here.
  vitals->zoomed = GetParam().aiming;
  // The joined path is a temporary that lives until the end of this statement, long enough for At.
  // At dereferences what it finds, so a case may only name an attacker that exists in the lab.
  engine::Transform* from = GetParam().attacker ? At((std::string("Attackers/") + GetParam().attacker).c_str()) : nullptr;
  vitals->ApplyDamage(50, from, GetParam().melee);

  // The cases hold no separate flag: losing 10 of the 50 means blocked, losing all 50 means the
  // hit came through.
  const bool blocked = GetParam().taken < 50;
  EXPECT_FLOAT_EQ(vitals->hitPoints, 100 - GetParam().taken);
  const auto hits = Lines("player_damage");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["blocked"], blocked);
  EXPECT_NEAR(hits[0]["amount"].get<float>(), GetParam().taken, 1e-4f);
  // The sparks show in front of the view for a block only; a block makes no
  // pain sound.
  auto* sparks = w.Find("PlayerRig/Block Sparks/Sparks")->GetComponent<engine::ParticleSystem>();
  // Nothing has run since the hit, so ApplyDamage has to emit the sparks itself rather than leave
  // them to a later frame.
  EXPECT_EQ(sparks->particleCount() > 0, blocked);
  EXPECT_EQ(Lines("player_pain").empty(), blocked);
}

// The others vary MeleeInFront. A shot from the front is blocked only with onlyBlockMelee off, and
// a hit without an attacker has no direction to lie inside the cone, so it costs the full 50.
INSTANTIATE_TEST_SUITE_P(Vitals, Blocking,
                         ::testing::Values(BlockCase{"MeleeInFront", "Front", true, true, true, 10},
                                           BlockCase{"MeleeBehind", "Behind", true, true, true, 50},
                                           BlockCase{"MeleeFromTheSide", "Left", true, true, true, 50},
                                           BlockCase{"ShotInFront", "Front", false, true, true, 50},
                                           BlockCase{"ShotInFrontAnyAttackBlocked", "Front", false, false, true, 10},
                                           BlockCase{"NotAiming", "Front", true, true, false, 50},
                                           BlockCase{"NoAttacker", nullptr, true, true, true, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vitals, ABlockRightAfterASwingDoesNotHoldAndAHitCanBreakTheBlock) {
  TestBlade* blade = GiveBlade();
  Frames(0.5f);
  vitals->zoomed = true;
  // The swing was 0.2 s ago, less than the fireRate of 0.5, so the aimed block does not count and
  // 100 drops to 50.
  blade->shootStartTime = static_cast<float>(engine::Time::time()) - 0.2f;  // within fireRate of the swing
  vitals->ApplyDamage(50, At("Attackers/Front"), true);
  EXPECT_FLOAT_EQ(vitals->hitPoints, 50);
  // A start time of -16 puts the swing far in the past, so the block holds again.
  blade->shootStartTime = -16;
  blade->hitCancelsBlock = true;
  vitals->ApplyDamage(50, At("Attackers/Front"), true);
  // The breaking hit is itself still blocked: 50 loses 10, not 50, and only then is the aim
  // dropped.
  EXPECT_FLOAT_EQ(vitals->hitPoints, 40);
  EXPECT_FALSE(vitals->zoomed) << "the hit broke the block";
}

TEST_F(Vitals, AnInvulnerablePlayerStillFlashesAndKicksButKeepsItsHitPoints) {
  Frames(0.5f);
  vitals->invulnerable = true;
  engine::Transform* cam = At("PlayerRig/Camera Object/Main Camera");
  const engine::Quaternion before = cam->localRotation();
  vitals->ApplyDamage(40, nullptr, false);
  EXPECT_EQ(vitals->hitPoints, 100);
  EXPECT_GT(std::abs(glm::dot(before, cam->localRotation()) - 1), 1e-6f) << "the camera was kicked";
  Frames(1.0f / 60);
  EXPECT_GT(w.FindByPath("PlayerRig/Vitals Overlay/Pain")->GetComponent<game::PainFade>()->alpha(), 0);
  EXPECT_EQ(PainClips().size(), 1u);
}

TEST_F(Vitals, RegenerationWaitsSevenSecondsThenHealsTwentyFiveASecondUpToItsCap) {
  vitals->regenerateHealth = true;
  Frames(0.5f);
  vitals->ApplyDamage(50, nullptr, false);
  Frames(6.9f);
  EXPECT_EQ(vitals->hitPoints, 50);
  // The first 0.1 s completes the seven-second wait; the remaining second heals 25, from 50 to 75.
  // The tolerance is two frames of healing, about 0.83.
  Frames(1.1f);  // one second of healing
  EXPECT_NEAR(vitals->hitPoints, 75, 25.0f / 60 * 2);
  // Two more seconds at 25 would reach 125, so stopping at 100 shows the cap.
  Frames(2.0f);
  EXPECT_EQ(vitals->hitPoints, 100) << "not toward the 200 maximum";
  // A heal from elsewhere goes past the regeneration cap, to the maximum.
  vitals->HealPlayer(500, false);
  // 100 + 500 is cut to the maximum of 200.
  EXPECT_EQ(vitals->hitPoints, 200);
}

TEST_F(Vitals, UnderWaterAHitSoundsDrownedAndADrowningDeathIsTracedAsOne) {
  Play("at 1 send \"Pads/Drown 10\" Fire\nat 2 send \"Pads/Drown 10\" Fire\n", 2.5f);
  vitals->hitPoints = 5;
  game::HurtOwnBody(*vitals, 10, game::HitKind::Hazard);
  const auto hits = Lines("player_damage");
  ASSERT_EQ(hits.size(), 3u);
  for (const auto& h : hits) {
    EXPECT_EQ(h["source"], "drowning");
    EXPECT_EQ(h["how"], "hazard");
  }
  for (const std::string& clip : PainClips()) EXPECT_EQ(clip, "painDrown");
  EXPECT_EQ(PainClips().size(), 2u) << "the third hit came within the pain timer";
  const auto deaths = Lines("player_death");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]["drowned"], true);
}

TEST_F(Vitals, ThePlayerRigSwitchesOffContactsBetweenItsLayerPairs) {
  // SetUp loads the scene without running a frame, so the rig needs this one to start up and set
  // its layer pairs.
  Frames(1.0f / 60);
  for (const auto& [a, b] : {std::pair{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}})
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(a, b)) << a << "-" << b;
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(11, 0)) << "the body still stands on the ground";
  // Layer 8 ignores 13 but layer 11 does not, so the pairs have to be set one by one and not for a
  // whole layer.
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(11, 13)) << "and bumps into characters";
}

TEST_F(Vitals, TheLeanColliderHandsItsHitsToThePlayer) {
  Frames(0.5f);
  auto* lean = w.Find("PlayerRig/Camera Object/Lean Collider")->GetComponent<game::LeanColliderDamage>();
  // The link is left for the rig to make during the frames above; without it the hit would have
  // nobody to reach.
  ASSERT_TRUE(lean->FPSPlayerComponent);
  lean->ApplyDamage(20);
  EXPECT_EQ(vitals->hitPoints, 80);
}

TEST_F(Vitals, MissingScenePiecesAreLoggedOnceWhenTheyMatterAndPlayGoesOn) {
  // A world apart from the lab, holding only the player, so none of the scene pieces it looks for
  // exist.
  engine::World bare;
  engine::GameObject* o = bare.CreateObject("Lonely Player");
  auto* p = o->AddComponent<game::FPSPlayer>();
  bare.Frame(kStep);
  p->ApplyDamage(30, nullptr, false);
  p->ApplyDamage(30, nullptr, false);
  EXPECT_EQ(p->hitPoints, 40);
  p->ApplyDamage(60, nullptr, false);
  // The hit of 60 already took the last 40 hit points. Asking for the death again must not count a
  // second one.
  p->SendMessage("Die");
  bare.Frame(kStep);
  EXPECT_EQ(p->deaths(), 1);
  for (const char* text : {"FPSPlayer: no pain overlay object with PainFade (painFadeObj); hits show no flash",
                           "FPSPlayer: painLittle or painBig is not set; hits play no pain sound",
                           "FPSPlayer: die is not set; the death is silent",
                           "FPSPlayer: no fade object with LevelLoadFade (levelLoadFadeObj); death does not fade to black"}) {
    int seen = 0;
    for (const auto& l : Log::Lines())
      if (l.text == text) {
        ++seen;
        EXPECT_EQ(l.level, engine::LogLevel::Warning);
      }
    // Exactly one line each: the second hit meets the same missing pieces and must stay quiet
    // about them.
    EXPECT_EQ(seen, 1) << text;
  }
}

TEST_F(Vitals, AMoveOrderWithoutAnNpcManagerIsLoggedOnce) {
  w.Find("NPC Manager")->name = "Retired Manager";
  w.Find("Pistol Ammo")->SetActive(false);
  engine::GameObject* wall = w.CreateObject("Wall");
  wall->transform().SetPosition({0, 1.5f, 12});
  wall->AddComponent<engine::BoxCollider>()->size = {20, 6, 1};
  Play("at 1 press Use\nat 1.2 release Use\nat 2 press Use\nat 2.2 release Use\n", 3);
  int seen = 0;
  for (const auto& l : Log::Lines())
    seen += l.text == "FPSPlayer: no \"NPC Manager\" object with an NPC registry; the move order goes nowhere";
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(vitals->hitPoints, 100);
}

}  // namespace
