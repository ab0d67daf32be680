// Hits on NPCs: head shots by distance and cause, NPC bullets unscaled,
// the 65 % turn on the attacker and friendly fire, the knife in the back,
// one death with its listeners and counts, ragdoll and dead-body deaths,
// body removal; and the NPC's weapon: bursts, aim error, loudness, and a
// soldier's shots from its eyes at the standing player's body.
#include <nlohmann/json.hpp>

#include <cmath>
#include <glm/geometric.hpp>

#include "ai/location_damage.h"
#include "ai/remove_body.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/physics/rigidbody.h"
#include "framework/game_manager.h"
#include "npc_fight_fixture.h"
#include "support/run_trace_file.h"
#include "support/trace_reader.h"

using namespace engine;
using game::AI;
using game::CharacterDamage;
using game::GameManager;
using game::LocationDamage;

namespace {

using NpcDamage = npcfight::FightWorld;

// Gives null both when the child is absent and when it has no LocationDamage, so a caller can
// assert on the one result.
LocationDamage* Part(AI* ai, const char* name) {
  Transform* t = ai->transform().Find(name);
  return t ? t->gameObject().GetComponent<LocationDamage>() : nullptr;
}

TEST_F(NpcDamage, AHeadShotKillCountsByDistanceAndCause) {
  struct Case {
    const char* what;
    bool isPlayer;
    bool explosion;
    float distance;
    float left;
    int headShots;
  };
  const Case cases[] = {
      {"player from 10 units", true, false, 10, 0, 1},
      {"player from 20 units", true, false, 20, 0, 0},
      {"player's grenade", true, true, 10, 0, 0},
      {"NPC bullet: unscaled, never a head shot", false, false, 10, 60, 0},
  };
  for (const Case& c : cases) {
    GameManager::Instance().HeadshotCount = 0;
    GameManager::Instance().EnemyCount = 0;
    AI* ai = Soldier("Target", {0, 0, 0});
    LocationDamage* head = Part(ai, "Head");
    ASSERT_TRUE(head);
    ASSERT_FLOAT_EQ(head->damageMultiplier, 2.5f);
    const Vector3 from = head->transform().position() + Vector3(0, 0, -c.distance);
    int countAtDeath = -1;
    Health(ai)->onDie.AddListener([&] { countAtDeath = GameManager::Instance().HeadshotCount; });
    head->ApplyDamage(40, {0, 0, 1}, from, nullptr, c.isPlayer, c.explosion);
    EXPECT_FLOAT_EQ(Health(ai)->hitPoints, c.left) << c.what;
    EXPECT_EQ(GameManager::Instance().HeadshotCount, c.headShots) << c.what;
    // The owner's death (and whoever listens to it) comes first, the head shot after.
    EXPECT_EQ(countAtDeath, c.left > 0 ? -1 : 0) << c.what;
    EXPECT_EQ(GameManager::Instance().EnemyCount, c.left > 0 ? 0 : 1) << c.what << ": the kill is counted";
    if (GameObject* o = w.Find("Target")) w.DestroyImmediate(o);
    RunFor(0.05f);
  }
}

TEST_F(NpcDamage, TheNpcTurnsOnThePlayerOnlyBelowSixtyFivePercentAndNeverWithIgnoreFriendlyFire) {
  for (bool ignore : {false, true}) {
    AI* ai = Soldier(ignore ? "Ally" : "Enemy", {0, 0, -10});
    ai->ignoreFriendlyFire = ignore;
    CharacterDamage* health = Health(ai);
    // The share is judged on the hit points before the hit. The first hit finds 70 and leaves 60
    // without a reaction; the second finds 60, below 65, and turns the NPC unless it ignores
    // friendly fire.
    health->hitPoints = 70;  // of 100
    Transform* attacker = &player->transform();
    health->ApplyDamage(10, {0, 0, -1}, {0, 1, 0}, attacker, true, false, nullptr, 0);
    EXPECT_FLOAT_EQ(health->hitPoints, 60);
    EXPECT_FALSE(ai->playerAttacked) << "70 % is not below 65 %";
    EXPECT_FALSE(ai->damaged);
    health->ApplyDamage(10, {0, 0, -1}, {0, 1, 0}, attacker, true, false, nullptr, 0);
    EXPECT_EQ(ai->playerAttacked, !ignore);
    EXPECT_EQ(ai->damaged, !ignore);
    EXPECT_EQ(ai->target.get() == attacker, !ignore);
    if (!ignore) {
      EXPECT_FLOAT_EQ(ai->targetEyeHeight, 0.5f);
    }
    // The time of the attack is recorded for both NPCs, including the one that does not turn on
    // the player.
    EXPECT_NEAR(ai->attackedTime, Now(), 1e-4);
  }
}

TEST_F(NpcDamage, AnotherFactionsShotsTurnItButItsOwnFactionsDoNot) {
  AI* victim = Soldier("Victim", {0, 0, 0});
  AI* friendOf = Soldier("Same side", {3, 0, 0});
  AI* foe = Soldier("Other side", {-3, 0, 0});
  // The three soldiers come from one template and so share a faction; this moves the foe out of
  // it.
  foe->factionNum = 3;
  CharacterDamage* health = Health(victim);
  // At 50 of 100 the victim is already below 65 %, so when the first shot gets no reaction the
  // cause is the shared faction and not its health.
  health->hitPoints = 50;
  health->ApplyDamage(5, {}, friendOf->transform().position(), &friendOf->transform(), false, false, nullptr, 0);
  EXPECT_FALSE(victim->damaged);
  health->ApplyDamage(5, {}, foe->transform().position(), &foe->transform(), false, false, nullptr, 0);
  EXPECT_TRUE(victim->damaged);
  EXPECT_EQ(victim->TargetAIComponent.get(), foe);
  // Against another NPC the eye height is taken from that NPC, unlike the fixed 0.5 used for the
  // player.
  EXPECT_FLOAT_EQ(victim->targetEyeHeight, foe->eyeHeight);
}

TEST_F(NpcDamage, AKnifeInTheBackDoesThirtyTwoTimesTheDamage) {
  struct Case {
    const char* what;
    bool behind;
    float swingDelay;
    bool swinging;
    float damage;
    float left;
  };
  // A weapon counts as a knife if it has a swing delay or is in the middle of a melee swing. From
  // behind, 2 points become 2 * 32 = 64 and leave 36; the gun has neither mark and does its plain
  // 2. In the last case the 150 points kill before any bonus matters, and the hit points stop at
  // 0.
  const Case cases[] = {
      {"knife from behind", true, 0.5f, false, 2, 100 - 64},
      {"off-hand swing from behind", true, 0, true, 2, 100 - 64},
      {"knife from the front", false, 0.5f, false, 2, 98},
      {"gun from behind", true, 0, false, 2, 98},
      {"knife from behind, plain damage already kills", true, 0.5f, false, 150, 0},
  };
  for (const Case& c : cases) {
    AI* ai = Soldier("Target", {0, 0, 0});
    // Set by hand, and it stays as set because no frame, and so no perception pass, runs before
    // the hit.
    ai->playerIsBehind = c.behind;
    inventory->weapon.meleeSwingDelay = c.swingDelay;
    inventory->weapon.meleeActive = c.swinging;
    Health(ai)->ApplyDamage(c.damage, {0, 0, 1}, {0, 1, -1}, &player->transform(), true, false, nullptr, 0);
    EXPECT_FLOAT_EQ(Health(ai)->hitPoints, c.left) << c.what;
    w.DestroyImmediate(&ai->gameObject());
  }
}

TEST_F(NpcDamage, DeathHappensOnceIntoTheDeadBodyAndTheBodyGoesAfterItsTime) {
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("npc_death"));
  AI* ai = Soldier("Victim", {2, 0, 3}, 30);
  RunFor(0.1f);
  ASSERT_EQ(registry->Npcs.size(), 1u);
  CharacterDamage* health = Health(ai);
  // Must be set before the kill, since the dead body takes over its removal time from here.
  health->bodyStayTime = 2;
  int died = 0;
  health->onDie.AddListener([&] { ++died; });
  // The hit goes through the body part and not straight to the health, so that the trace can name
  // the part.
  Part(ai, "Torso")->ApplyDamage(120, {0, 0, 1}, {2, 1, -5}, &player->transform(), true, false);
  // Taken before the next frame, while the health component can still be read; the Ref then
  // follows the dead body after the NPC itself is gone.
  Ref<Transform> deadBody = health->dead;
  EXPECT_EQ(died, 1);
  EXPECT_EQ(GameManager::Instance().EnemyCount, 1) << "the template counts its kill";
  // Listeners, kill count and registry are all up to date when ApplyDamage returns; only the swap
  // of the objects needs frames.
  EXPECT_TRUE(registry->Npcs.empty());
  RunFor(0.1f);
  EXPECT_EQ(w.Find("Victim"), nullptr) << "the NPC made way for its dead body";
  ASSERT_TRUE(deadBody) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
  GameObject* body = &deadBody->gameObject();
  EXPECT_NEAR(glm::distance(body->transform().position(), Vector3(2, 0, 3)), 0, 0.2f) << "where the NPC stood";
  ASSERT_TRUE(body->GetComponent<game::RemoveBody>());
  EXPECT_TRUE(body->GetComponent<game::RemoveBody>()->enabled());
  // Together with the 0.1 s above this makes 2.3 s since the death, just past the 2 s stay.
  RunFor(2.2f);
  EXPECT_FALSE(deadBody) << "the body is gone";
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());
  const auto deaths = testsupport::OfKind(lines, "npc_died");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]["cause"], "player");
  EXPECT_EQ(deaths[0]["body"], "replacement");
  const auto hits = testsupport::OfKind(lines, "npc_damaged");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["part"], "Torso");
  EXPECT_EQ(hits[0]["left"], 0);
  EXPECT_EQ(testsupport::OfKind(lines, "npc_body_removed").size(), 1u);
  const auto minimap = testsupport::OfKind(lines, "minimap");
  ASSERT_FALSE(minimap.empty());
  EXPECT_EQ(minimap[0]["op"], "remove_marker") << "its marker left the map as it died";
}

TEST_F(NpcDamage, ARagdollRigIsKinematicAliveAndFallsLimpPushedByTheKillingHit) {
  AI* ai = Soldier("Rigged", {0, 0, 0});
  // The rig is attached after the soldier was created, so the health component has not seen its
  // bones yet and must be switched off and on to collect them.
  GameObject* rig = InstantiatePrefab(w, Prefab{"templates/Ragdoll.json"}, &ai->transform());
  ASSERT_TRUE(rig);
  CharacterDamage* health = Health(ai);
  health->SetEnabled(false);
  health->SetEnabled(true);  // takes the bones again
  // With no bones collected, the loops over `bodies` below would pass without checking anything.
  ASSERT_GT(health->bodies.size(), 1u);
  RunFor(0.1f);
  for (auto& b : health->bodies) EXPECT_TRUE(b->isKinematic) << b->gameObject().name;
  Rigidbody* chest = rig->transform().Find("Hips/Chest")->gameObject().GetComponent<Rigidbody>();
  // The struck bone and the force are passed along so that the push lands on the chest; 150 points
  // are enough to kill.
  health->ApplyDamage(150, {0, 0, 1}, {0, 1, -5}, &player->transform(), true, false, chest, 2.75f);
  // With a ragdoll the object stays in the world as its own corpse, so the AI is switched off
  // instead of being replaced.
  EXPECT_FALSE(ai->enabled());
  const float chestZ = chest->transform().position().z;
  RunFor(0.3f);
  for (auto& b : health->bodies) EXPECT_FALSE(b->isKinematic) << b->gameObject().name;
  EXPECT_GT(std::fabs(chest->transform().position().z - chestZ), 0.05f) << "it fell";
  EXPECT_TRUE(w.Find("Rigged")) << "the ragdoll is the body";
  // A second killing hit does nothing more.
  const float z = chest->velocity().z;
  // No frame runs between the two velocity readings, so a second push would show up as a
  // difference.
  health->ApplyDamage(150, {0, 0, 1}, {0, 1, -5}, &player->transform(), true, false, chest, 2.75f);
  EXPECT_EQ(GameManager::Instance().EnemyCount, 1);
  EXPECT_FLOAT_EQ(chest->velocity().z, z);
}

TEST_F(NpcDamage, ABodyPartWithoutItsOwnerSaysSoAndDoesNothing) {
  // A plain object with no NPC around it, so the part has no owner to pass the damage to.
  GameObject* stray = w.CreateObject("Stray Part");
  auto* part = stray->AddComponent<LocationDamage>();
  part->ApplyDamage(10, {}, {}, nullptr, true, false);
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().back().text,
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
            "please set reference in inspector.");
}

// The NPC's weapon on its own: a soldier that sees the player in front.
struct NpcWeapon : npcfight::FightWorld {
  AI* shooter = nullptr;
  game::NPCAttack* gun = nullptr;
  void Aim(float distance) {
    shooter = Soldier("Shooter", {0, 0, -distance});
    // With its routines stopped the soldier does not start shooting on its own, and the shots seen
    // come from the test's calls to Fire().
    shooter->StopAllRoutines();
    gun = shooter->NPCAttackComponent.get();
    shooter->target = &player->transform();
    shooter->targetEyeHeight = 0;  // the body's middle, straight on
    shooter->lastVisibleTargetPosition = player->transform().position();
    // No aim error, so that shots meant to hit do hit; a test of the error sets its own value
    // after Aim().
    gun->inaccuracy = 0;
    // Keeps the player alive through the shots of every case.
    vitals->hitPoints = 100000;
  }
};

TEST_F(NpcWeapon, ABurstFiresItsShotsFireRateApart) {
  // 0 and 1 both mean a single shot, hence the std::max below.
  for (int burst : {0, 1, 3}) {
    testsupport::RunTraceFile runTrace;
    ASSERT_TRUE(runTrace.Open("npc_burst"));
    Aim(8);
    gun->burstShots = burst;
    gun->fireRate = 0.1f;
    RunFor(0.2f);
    gun->Fire();
    // Three shots need about 0.2 s, so a full second would also reveal a shot too many.
    RunFor(1);
    runTrace.Close();
    const auto shots = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "npc_shot");
    ASSERT_EQ(shots.size(), static_cast<size_t>(std::max(burst, 1))) << "burstShots " << burst;
    for (size_t i = 1; i < shots.size(); ++i) {
      const double gap = static_cast<double>(shots[i]["t"]) - static_cast<double>(shots[i - 1]["t"]);
      EXPECT_GE(gap, 0.1) << "burstShots " << burst;
      // A shot can come only on a frame, so it may fall a little after the 0.1 s are up; two and a
      // half frames are allowed, about 0.142 s in all.
      EXPECT_LT(gap, 0.1 + 2.5 / 60) << "burstShots " << burst;
    }
    EXPECT_EQ(shots[0]["outcome"], "hit");
    w.DestroyImmediate(&shooter->gameObject());
  }
}

TEST_F(NpcWeapon, NoAimErrorWithinTwoAndAHalfUnits) {
  struct Case {
    float distance;
    bool exact;
  };
  for (const Case& c : {Case{2.4f, true}, Case{6, false}}) {
    Aim(c.distance);
    // Aim() used the player's position, 1 unit higher than the shooter's. At 2.4 units ahead that
    // point would be about 2.6 away and so beyond the limit; this one is level with the shooter
    // and exactly `distance` away.
    shooter->lastVisibleTargetPosition = shooter->transform().position() + Vector3(0, 0, c.distance);
    gun->inaccuracy = 1;
    RunFor(0.05f);
    gun->Fire();
    const float error = glm::distance(gun->targetPos, shooter->lastVisibleTargetPosition);
    if (c.exact) {
      // Exactly 0, because within the limit no random offset may be added at all.
      EXPECT_EQ(error, 0) << c.distance;
    } else {
      EXPECT_GT(error, 0.01f) << c.distance;
    }
    w.DestroyImmediate(&shooter->gameObject());
  }
}

TEST_F(NpcWeapon, EveryShotSoundsAtLoudnessPointEightWhateverTheSourceVolume) {
  for (float volume : {1.0f, 0.4f}) {
    Aim(8);
    AudioSource* source = gun->aSource.get();
    ASSERT_TRUE(source);
    source->volume = volume;
    RunFor(0.05f);
    gun->Fire();
    // Entries without a clip are skipped, and the last one with a clip is the shot just fired.
    float loudness = 0;
    for (const auto& shot : source->oneShots())
      if (shot.clip) loudness = shot.volume;
    // The expected value is the same for source volumes 1 and 0.4, so the volume set on the source
    // must not reduce the shot.
    EXPECT_FLOAT_EQ(loudness, 0.8f) << "source volume " << volume;
    w.DestroyImmediate(&shooter->gameObject());
  }
}

TEST_F(NpcWeapon, ASoldierShootsFromItsEyesAtTheStandingPlayersBody) {
  Aim(14);
  gun->inaccuracy = 0.5f;  // the soldier's own spread
  // As the attack sees the standing player: a quarter of his capsule above his middle.
  shooter->targetEyeHeight = 0.5f;
  const Vector3 seen = player->transform().position() + Vector3(0, 0.5f, 0);
  shooter->lastVisibleTargetPosition = seen;
  const Transform* head = shooter->transform().Find("Head");
  ASSERT_TRUE(head);
  int hits = 0;
  const int shots = 100;
  for (int i = 0; i < shots; ++i) {
    RunFor(0.2f);
    const float before = vitals->hitPoints;
    gun->Fire();
    if (vitals->hitPoints < before) ++hits;
    EXPECT_NEAR(gun->rayOrigin.y, head->position().y, 0.15f) << "from the eyes";
    EXPECT_LE(std::fabs(gun->targetPos.y - seen.y), 0.5f + 1e-4f) << "at the point seen, within the spread";
  }
  // Raised by the aim height once more, the shots went over his head (a quarter hit).
  // What still misses stops short at an aim point in front of his round side.
  EXPECT_GE(hits, shots / 2) << hits << " of " << shots;
}

}  // namespace
