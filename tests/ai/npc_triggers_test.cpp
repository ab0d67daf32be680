// Triggers that command NPCs: hidden NPCs let out by a volume (once) or by
// using an object (again and again), and an ally led leg by leg along a
// chain of three move triggers, turning to the player after each leg.
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include "ai/monster_item_trap.h"
#include "ai/monster_trigger.h"
#include "ai/move_trigger.h"
#include "spawn_world.h"

using namespace engine;
using game::AI;

namespace {

// Adds trigger volumes and player moves to the spawn world. The player starts at (-20, 1, -20),
// away from the volumes, so nothing fires until a test moves it.
struct Triggers : zorn_test::SpawnWorld {
  GameObject* Volume(const std::string& name, const Vector3& at) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {3, 3, 3};
    box->isTrigger = true;
    return o;
  }
  // The extra metre puts the capsule's centre at its standing height above the floor, whose top is
  // at 0. The frames that follow let physics report the overlap; moving the transform alone
  // triggers nothing.
  void PlayerTo(const Vector3& p, float seconds = 0.5f) {
    player->transform().SetPosition(p + Vector3(0, 1, 0));
    RunFor(seconds);
  }
};

TEST_F(Triggers, AMonsterTriggerLetsItsNpcsOutOnceAndIsGone) {
  GameObject* a = Soldier("Ambusher A", 2, {8, 0, 0});
  GameObject* b = Soldier("Ambusher B", 2, {8, 0, 3});
  a->SetActive(true);  // placed visible: the trigger hides it
  auto* trigger = Volume("Ambush", {0, 1, 0})->AddComponent<game::MonsterTrigger>();
  trigger->npcsToTrigger = {a, b};
  // The trigger destroys its own object, so it is watched through a Ref, which reads as empty
  // afterwards, where a raw pointer would dangle.
  Ref<GameObject> triggerObj = &trigger->gameObject();
  // The list is filled in after AddComponent, and the NPCs are hidden during these first frames.
  RunFor(0.5f);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  PlayerTo({0, 0, 0});
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(triggerObj) << "the trigger is removed";
  // Out and in again: nothing more happens, even to an NPC hidden meanwhile.
  PlayerTo({-10, 0, -10});
  b->SetActive(false);
  PlayerTo({0, 0, 0});
  EXPECT_FALSE(b->activeSelf());
  // Both NPCs share one trace line with a count of 2, so a second firing would show up as a second
  // line.
  const auto revealed = Lines("npc_revealed");
  ASSERT_EQ(revealed.size(), 1u);
  EXPECT_EQ(revealed[0]["object"], "Ambush");
  EXPECT_EQ(revealed[0]["count"], 2);
}

// Unlike the volume, the trap stays in place after use. The message starts at the lid and climbs
// to the crate that holds the component, and it takes effect at once, with no frame in between.
TEST_F(Triggers, AnItemTrapLetsItsNpcsOutEachTimeItIsUsed) {
  GameObject* a = Soldier("Crate Guard", 2, {8, 0, 0});
  a->SetActive(true);
  GameObject* crate = w.CreateObject("Crate");
  w.CreateObject("Lid", &crate->transform());
  crate->AddComponent<game::MonsterItemTrap>()->npcsToTrigger = {a};
  RunFor(0.2f);
  EXPECT_FALSE(a->activeSelf());
  // The use action sends "ActivateObject" up from the collider it hit.
  w.Find("Crate/Lid")->SendMessageUpwards("ActivateObject");
  EXPECT_TRUE(a->activeSelf());
  a->SetActive(false);
  w.Find("Crate/Lid")->SendMessageUpwards("ActivateObject");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(Lines("npc_revealed").size(), 2u);
}

TEST_F(Triggers, AnAllyLedByThreeMoveTriggersWalksOneLegAtATimeAndFacesThePlayer) {
  GameObject* allyObj = Soldier("Guide", 1, {0, 0, 0});
  AI* ally = allyObj->GetComponent<AI>();
  ally->followOnUse = true;
  allyObj->SetActive(true);
  const Vector3 zones[] = {{-3, 0, 0}, {7, 0, 2}, {17, 0, 4}};
  const Vector3 goals[] = {{8, 0, 3}, {18, 0, 6}, {24, 0, 14}};
  game::MoveTrigger* chain[3] = {};
  // Built from last to first, so that the next trigger already exists when it is linked: Move 2
  // points to chain[2], and Move 3 has no successor.
  for (int i = 2; i >= 0; --i) {
    GameObject* zone = Volume("Move " + std::to_string(i + 1), zones[i] + Vector3(0, 1, 0));
    GameObject* goal = w.CreateObject("Goal " + std::to_string(i + 1));
    goal->transform().SetPosition(goals[i]);
    auto* t = zone->AddComponent<game::MoveTrigger>();
    t->npcToMove = ally;
    t->movePosition = &goal->transform();
    t->runToGoal = true;
    t->isStartingTrigger = i == 0;
    t->nextMoveTrigger = i < 2 ? chain[i + 1] : nullptr;
    chain[i] = t;
  }
  // The first frames turn the ally into a guide and switch off the triggers that are not the
  // starting one.
  RunFor(0.2f);
  EXPECT_TRUE(ally->leadPlayer);
  EXPECT_FALSE(ally->followOnUse) << "a guide takes no orders";
  EXPECT_FALSE(chain[1]->gameObject().activeSelf());
  EXPECT_FALSE(chain[2]->gameObject().activeSelf());

  for (int leg = 0; leg < 3; ++leg) {
    // Waiting where the last leg ended: the guide stays put.
    const Vector3 before = ally->transform().position();
    RunFor(3);
    EXPECT_LT(glm::distance(ally->transform().position(), before), 0.5f) << "leg " << leg + 1 << " not yet";
    PlayerTo(zones[leg], 0.2f);
    EXPECT_TRUE(chain[leg]->moved) << leg;
    // The next trigger comes on as this leg starts, not when it ends. It does not fire yet,
    // because the zones are about 10 m apart and each box reaches 1.5 m from its centre.
    if (leg < 2) {
      EXPECT_TRUE(chain[leg + 1]->gameObject().activeSelf()) << "the next one is on";
    }
    EXPECT_TRUE(RunUntil([&] { return chain[leg]->rotated; }, 20)) << "leg " << leg + 1 << " walked";
    // A finished trigger is deactivated, not destroyed, so its flags can still be read.
    EXPECT_FALSE(chain[leg]->gameObject().activeSelf());
    EXPECT_FALSE(ally->followed);
    RunFor(2);
    Vector3 toPlayer = player->transform().position() - ally->transform().position();
    // The player's centre is higher than the guide's position, so height is dropped to compare
    // headings alone. A dot product above 0.95 means within about 18 degrees.
    toPlayer.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), ally->transform().forward()), 0.95f) << "faces the player";
  }
  std::vector<std::string> legs;
  // Joining trigger and leg into one list checks the order and also that no leg ran twice.
  for (const auto& l : Lines("npc_leg")) legs.push_back(std::string(l["trigger"]) + " " + std::string(l["leg"]));
  EXPECT_EQ(legs, (std::vector<std::string>{"Move 1 start", "Move 1 end", "Move 2 start", "Move 2 end",
                                            "Move 3 start", "Move 3 end"}));
}

}  // namespace
