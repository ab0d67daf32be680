// What an NPC sees and hears: the blind first second, the view cone with
// its sprint and hurt exceptions, hearing gunfire through walls (never a
// silent weapon, not right after a dropped object), its own body never in
// the way, aiming at the lean point and turning toward it, and the attack
// sequence: chase beyond shooting range, stop, turn and fire within it, give
// up after 6 s, drop a target destroyed outright.
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "npc_fight_fixture.h"
#include "support/run_trace_file.h"
#include "support/trace_reader.h"

using namespace engine;
using game::AI;

namespace {

using Perception = npcfight::FightWorld;

// An NPC that only perceives: its behaviour never starts (no mesh under it
// matters here; the test calls the perception test itself).
AI* Watcher(npcfight::FightWorld& f, const Vector3& at, float yaw = 0) {
  AI* ai = f.Soldier("Watcher", at, yaw);
  ai->StopAllRoutines();
  ai->target = &f.player->transform();
  ai->targetEyeHeight = 0.5f;
  return ai;
}

TEST_F(Perception, SeesNothingInTheFirstSecondAfterSpawning) {
  AI* ai = Watcher(*this, {0, 0, -10});
  RunFor(0.5f);
  ai->StopAllRoutines();
  ai->CanSeeTarget();
  EXPECT_FALSE(ai->targetVisible) << "at " << Now() << " s";
  RunFor(0.6f);
  ai->StopAllRoutines();
  ai->CanSeeTarget();
  EXPECT_TRUE(ai->targetVisible) << "at " << Now() << " s";
}

TEST_F(Perception, ThePlayerBehindIsSeenOnlyWhenSprintingOrAfterAHurt) {
  struct Case {
    const char* what;
    float yaw;  // the NPC at z = -10; 0 faces the player, 180 turns its back
    bool sprint;
    bool hurt;
    bool seen;
  };
  const Case cases[] = {
      {"in front", 0, false, false, true},
      {"to the side (dot 0)", 90, false, false, true},
      {"behind", 180, false, false, false},
      {"behind, sprinting", 180, true, false, true},
      {"behind, hurt 3 s ago", 180, false, true, true},
  };
  RunFor(1.2f);
  for (const Case& c : cases) {
    AI* ai = Watcher(*this, {0, 0, -10}, c.yaw);
    ai->spawnTime = -10;
    walker->sprintActive = c.sprint;
    if (c.hurt) ai->attackedTime = Now() - 3;
    ai->CanSeeTarget();
    EXPECT_EQ(ai->targetVisible, c.seen) << c.what;
    EXPECT_EQ(ai->playerIsBehind, !c.seen) << c.what;
    w.DestroyImmediate(&ai->gameObject());
  }
}

TEST_F(Perception, WallsBlockSightButNotItsOwnBody) {
  RunFor(1.2f);
  AI* ai = Watcher(*this, {0, 0, -10});
  // A gun box right in front of its eye, on its own body.
  GameObject* gun = w.CreateObject("Gun", &ai->transform());
  gun->SetLayer(13);
  gun->transform().SetLocalPosition({0, ai->eyeHeight, 0.5f});
  gun->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.6f};
  ai->spawnTime = -10;
  ai->CanSeeTarget();
  EXPECT_TRUE(ai->targetVisible);
  EXPECT_FALSE(ai->sightBlocked);
  EXPECT_EQ(ai->attackHit.collider->gameObject().name, "Player");

  Wall({0, 1, -5}, {4, 3, 0.3f});
  Physics::SyncTransforms();
  ai->CanSeeTarget();
  EXPECT_FALSE(ai->targetVisible);
  EXPECT_TRUE(ai->sightBlocked);
}

TEST_F(Perception, GunfireIsHeardThroughWallsWithinTwoSecondsUnlessSilentOrJustAfterADrop) {
  struct Case {
    const char* what;
    float shotAgo;   // seconds since the player's last shot
    bool silent;
    float dropAgo;   // seconds since the player let go of a carried object
    float distance;  // from the NPC, listenRange 30
    bool heard;
  };
  const Case cases[] = {
      {"shot 1 s ago", 1, false, 100, 10, true},
      {"shot 1.9 s ago", 1.9f, false, 100, 10, true},
      {"shot 2.1 s ago", 2.1f, false, 100, 10, false},
      {"silent weapon", 0.5f, true, 100, 10, false},
      {"dropped 2 s ago", 0.5f, false, 2, 10, false},
      {"dropped 2.6 s ago", 0.5f, false, 2.6f, 10, true},
      {"beyond listening range", 0.5f, false, 100, 31, false},
  };
  RunFor(5);
  for (const Case& c : cases) {
    // The NPC turns its back and a wall stands between: only hearing works.
    AI* ai = Watcher(*this, {0, 0, -c.distance}, 180);
    ai->spawnTime = -10;
    ai->target = nullptr;
    Wall({0, 1, -c.distance + 2}, {6, 4, 0.3f});
    Physics::SyncTransforms();
    inventory->weapon.shootStartTime = Now() - c.shotAgo;
    inventory->weapon.silent = c.silent;
    walker->dropTime = Now() - c.dropAgo;
    ai->CanSeeTarget();
    EXPECT_EQ(ai->heardPlayer, c.heard) << c.what;
    EXPECT_EQ(ai->target.get() == &player->transform(), c.heard) << c.what;
    if (c.heard) {
      EXPECT_FLOAT_EQ(ai->timeout, Now() + 6) << c.what;
    }
    EXPECT_FALSE(ai->targetVisible) << c.what;
    w.DestroyImmediate(&ai->gameObject());
  }
}

TEST_F(Perception, ALeaningPlayerIsAimedAtOnTheLeanPointByAnAlertedNpc) {
  struct Case {
    const char* what;
    float leanAmt;
    float distance;
    bool hurt;
    bool onLean;
  };
  const Case cases[] = {
      {"leaning, hurt NPC", 0.5f, 10, true, true},
      {"leaning, NPC not alerted", 0.5f, 10, false, false},
      {"barely leaning", 0.05f, 10, true, false},
      {"leaning within 2 units", 0.5f, 1.5f, true, false},
  };
  RunFor(1.2f);
  lean->transform().SetLocalPosition({1.2f, 0.3f, 0});
  for (const Case& c : cases) {
    AI* ai = Watcher(*this, {0, 0, -c.distance});
    ai->spawnTime = -10;
    if (c.hurt) ai->attackedTime = Now() - 1;
    walker->leanAmt = c.leanAmt;
    ai->CanSeeTarget();
    EXPECT_EQ(ai->target.get() == &lean->transform(), c.onLean) << c.what;
    if (c.onLean) {
      EXPECT_EQ(ai->targetEyeHeight, 0) << c.what;
      EXPECT_TRUE(ai->targetVisible) << c.what;
      EXPECT_TRUE(ai->pursueTarget) << c.what;
    }
    w.DestroyImmediate(&ai->gameObject());
  }
  // Straightening up again: back on the body.
  AI* ai = Watcher(*this, {0, 0, -10});
  ai->spawnTime = -10;
  ai->target = &lean->transform();
  walker->leanAmt = 0;
  ai->CanSeeTarget();
  EXPECT_EQ(ai->target.get(), &player->transform());
  EXPECT_FLOAT_EQ(ai->targetEyeHeight, 0.5f);
}

TEST_F(Perception, ATurnTowardALeaningPlayerFollowsTheLeanPointAsTheAttackLastSawIt) {
  RunFor(1.2f);
  AI* ai = Watcher(*this, {0, 0, -10});  // facing the player, to the north
  ai->target = &lean->transform();
  ai->targetEyeHeight = 0;
  ai->pursueTarget = true;
  // Where the attack's last pass saw the lean point, off to the east; the
  // turn itself was asked toward where it was before.
  const Vector3 seen{10, 1, -10};
  ai->lastVisibleTargetPosition = seen;
  ai->StartRotateTowards({0, 1, 0}, 20, 2, true);
  RunFor(1);
  EXPECT_EQ(ai->lastVisibleTargetPosition, seen) << "left as the attack set it";
  EXPECT_GT(glm::dot(ai->transform().forward(), Vector3(1, 0, 0)), 0.99f) << "turned to face it";
}

struct TraceFile : testsupport::RunTraceFile {
  TraceFile() { EXPECT_TRUE(Open("npc_fight")); }
  std::vector<nlohmann::json> Lines() {
    Close();
    return testsupport::ReadTrace(path());
  }
};

TEST_F(Perception, BeyondShootingRangeItChasesWithinItStopsTurnsAndFires) {
  TraceFile trace;
  vitals->hitPoints = 100000;
  player->transform().SetPosition({0, 1, 0});
  // 22 units away, facing away to the side: within sight (30) but beyond
  // shooting range (15).
  AI* npc = Soldier("Hunter", {0, 0, -22}, 90);
  RunFor(1.6f);
  EXPECT_EQ(npc->mode(), "attack");
  const float before = glm::distance(npc->transform().position(), player->transform().position());
  RunFor(3);
  const float after = glm::distance(npc->transform().position(), player->transform().position());
  EXPECT_LT(after, before - 3) << "it closed in";
  RunFor(6);
  EXPECT_LT(glm::distance(npc->transform().position(), player->transform().position()), 15.5f);
  // Stopped, facing the player within the shooting angle, and firing.
  const Vector3 at = npc->transform().position();
  RunFor(2);
  EXPECT_LT(glm::distance(npc->transform().position(), at), 0.3f) << "it stands while it shoots";
  Vector3 to = player->transform().position() - npc->transform().position();
  to.y = 0;
  EXPECT_GT(glm::dot(glm::normalize(to), npc->transform().forward()), std::cos(glm::radians(3.5f)));
  EXPECT_LT(vitals->hitPoints, 100000);

  const auto lines = trace.Lines();
  const auto shots = testsupport::OfKind(lines, "npc_shot");
  EXPECT_GE(shots.size(), 2u);
  ASSERT_FALSE(testsupport::OfKind(lines, "npc_perceived").empty());
  for (const auto& l : testsupport::OfKind(lines, "npc_perceived")) {
    EXPECT_EQ(l["sense"], "sight");
    EXPECT_EQ(l["target"], "player");
  }
}

TEST_F(Perception, AfterSixSecondsWithoutSightOrSoundItGivesUp) {
  TraceFile trace;
  vitals->hitPoints = 100000;
  // A closed hut the NPC can neither enter nor see into.
  Wall({6, 1.5f, 4}, {4, 3, 0.3f});
  Wall({6, 1.5f, 8}, {4, 3, 0.3f});
  Wall({4, 1.5f, 6}, {0.3f, 3, 4});
  Wall({8, 1.5f, 6}, {0.3f, 3, 4});
  Wall({6, 3.1f, 6}, {4.4f, 0.2f, 4.4f});
  AI* npc = Soldier("Guard", {0, 0, -10});
  RunFor(2);
  ASSERT_TRUE(npc->targetVisible);
  player->transform().SetPosition({6, 1, 6});
  const float hidden = Now();
  RunFor(10);
  const auto lines = trace.Lines();
  float gaveUp = -1;
  for (const auto& l : testsupport::OfKind(lines, "npc_lost_target"))
    if (l["reason"] == "gave up" && gaveUp < 0) gaveUp = l["t"];
  // Six seconds after the last pass that saw the player (passes are at most
  // 0.3 s apart, and a shot cycle of up to 1.45 s holds them).
  EXPECT_GT(gaveUp, hidden + 4.4f);
  EXPECT_LT(gaveUp, hidden + 7.6f);
  EXPECT_FALSE(npc->heardPlayer);
  EXPECT_FALSE(npc->targetVisible);
  EXPECT_EQ(npc->mode(), "watch") << "back on watch";
}

TEST_F(Perception, ATargetDestroyedOutrightIsDroppedAsGone) {
  TraceFile trace;
  // Out of everyone's range, even six times it for the hurt.
  player->transform().SetPosition({150, 1, 150});
  AI* guard = Soldier("Guard", {0, 0, -10});
  AI* ally = Soldier("Ally", {0, 0, 0}, 180, "templates/FriendlySoldier.json");
  for (AI* npc : {guard, ally}) Health(npc)->hitPoints = 1e6f;  // nobody falls
  RunFor(3);
  ASSERT_EQ(guard->target.get(), &ally->transform());
  w.Destroy(&ally->gameObject());
  RunFor(2);  // a shot under way (up to 1.45 s) ends before the next pass looks
  EXPECT_FALSE(guard->target);
  EXPECT_NE(guard->mode(), "attack");
  const auto lines = trace.Lines();
  int gone = 0;
  for (const auto& l : testsupport::OfKind(lines, "npc_lost_target"))
    if (l["object"] == "Guard") {
      EXPECT_EQ(l["reason"], "gone");
      ++gone;
    }
  EXPECT_EQ(gone, 1);
}

}  // namespace
