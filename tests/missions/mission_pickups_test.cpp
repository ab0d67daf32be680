// The shipped "MissionPickups" scene: the mission gun and the vests touched
// by the player's body, the level set-up per level and save, a wave of four
// counted down by its bodies, a friendly whose death loses, the truck that
// lets its group out, and mission triggers of every mode. Checked through
// the run trace and the objects the player sees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "missions/gun_pick.h"
#include "missions/wave_count.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"
#include "weapons/weapon_behavior.h"

using nlohmann::json;
using testsupport::OfKind;

namespace {

class MissionPickups : public ::testing::Test {
 protected:
  // Loads the scene for `level` with a save owning `guns`.
  void Load(int level = 1, std::vector<bool> guns = {false, false, false, false, false}, int coins = 0) {
    game::GameManager::Instance().CurrentLevel = level;
    game::SaveData::Instance = std::make_unique<game::SaveData>();
    game::SaveData::Instance->Guns = std::move(guns);
    game::SaveData::Instance->Coins = coins;
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    world_ = std::make_unique<engine::World>();
    ASSERT_TRUE(opened_ ? trace.Reopen() : trace.Open("MissionPickups"));
    opened_ = true;
    ASSERT_TRUE(engine::SceneManager::Of(w()).LoadSceneNow("MissionPickups"));
    testsupport::Frames(w(), 2);
  }
  engine::GameObject& Get(const char* path) {
    engine::GameObject* o = w().FindByPath(path);
    EXPECT_TRUE(o) << path;
    static engine::GameObject* none = nullptr;
    return o ? *o : *none;
  }
  // Puts the player's body at an object's place; it touches what is there
  // in the next physics steps.
  void WalkTo(const char* path) {
    const engine::Vector3 at = Get(path).transform().position() + engine::Vector3{0, 1, 0};
    auto* body = Get("Player").GetComponent<engine::Rigidbody>();
    body->SetPosition(at);
    body->SetVelocity({0, 0, 0});
    testsupport::Frames(w(), 3);
  }
  std::vector<json> Lines() {
    trace.Close();
    return testsupport::ReadTrace(trace.path());
  }
  static std::vector<std::string> Sources(const std::vector<json>& lines, const char* event = "TaskComplete") {
    std::vector<std::string> out;
    for (const json& e : OfKind(lines, "game_event"))
      if (e["event"] == event) out.push_back(e["source"]);
    return out;
  }
  // Whether the object still shows on the minimap (its marker goes at the
  // frame's end, its icon at once).
  static bool HasMarker(const engine::GameObject& o) {
    const auto* marker = o.GetComponent<engine::MinimapMarker>();
    return marker && marker->HasIcon();
  }
  engine::Image* MissionButtonImage() {
    return Get("Canvas/Inventory/Mission Weapon").GetComponent<engine::Image>();
  }
  engine::Button* MissionButton() { return Get("Canvas/Inventory/Mission Weapon").GetComponent<engine::Button>(); }

  engine::World& w() { return *world_; }

  testsupport::RunTraceFile trace;

 private:
  std::unique_ptr<engine::World> world_;
  bool opened_ = false;
};

TEST_F(MissionPickups, TheMissionGunIsCarriedUnlockedAndCompletesOneObjectiveOnlyOnce) {
  Load(3);
  ASSERT_FALSE(MissionButtonImage()->enabled()) << "locked from level 3 on";
  ASSERT_FALSE(MissionButton()->interactable);
  engine::GameObject& pickup = Get("Gun Pickup");
  ASSERT_TRUE(pickup.GetComponent<engine::MinimapMarker>()->HasIcon());

  WalkTo("Gun Pickup");
  EXPECT_TRUE(Get("Weapons/Mission Rifle").GetComponent<game::WeaponBehavior>()->haveWeapon);
  EXPECT_TRUE(MissionButtonImage()->enabled());
  EXPECT_TRUE(MissionButton()->interactable);
  EXPECT_FALSE(HasMarker(pickup)) << "the marker goes at once";
  EXPECT_FALSE(Get("Player/Player Character Model").activeSelf());
  EXPECT_FALSE(pickup.activeSelf()) << "the gun is taken";

  // Standing there and coming back touch nothing more.
  WalkTo("Spawns/Spawn 1");
  WalkTo("Gun Pickup");
  const auto lines = Lines();
  EXPECT_EQ(Sources(lines), std::vector<std::string>{"Player"});
  const auto picks = OfKind(lines, "mission_pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["item"], "gun");
  EXPECT_EQ(picks[0]["object"], "Gun Pickup");
}

TEST_F(MissionPickups, AVestTakesThePlayerOffItsTagAndLayerForFiveSecondsAndDrainsTheBarOnce) {
  Load();
  engine::GameObject& player = Get("Player");
  engine::GameObject& bar = Get("Canvas/Armour");
  auto* fill = bar.GetComponent<engine::Image>();
  ASSERT_FALSE(bar.activeSelf());

  WalkTo("Vest 1");
  EXPECT_EQ(player.tag, "Untagged");
  EXPECT_EQ(player.layer(), 0);
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_FALSE(Get("Vest 1").activeSelf());
  EXPECT_FALSE(HasMarker(Get("Vest 1")));
  // 0.005 a frame: empty after 200 frames from full, then hidden.
  const float before = fill->fillAmount();
  testsupport::Frames(w(), 10);
  EXPECT_NEAR(before - fill->fillAmount(), 10 * game::GunPick::kDrainPerFrame, 1e-4);

  WalkTo("Spawns/Spawn 1");
  testsupport::Frames(w(), 60 * 5 - 20);  // 4.7 s since the vest (the walk took frames too)
  EXPECT_EQ(player.tag, "Untagged") << "still within the five seconds";
  testsupport::Frames(w(), 30);
  EXPECT_EQ(player.tag, "Player");
  EXPECT_EQ(player.layer(), 11);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  EXPECT_FALSE(bar.activeSelf());
  EXPECT_FALSE(player.GetComponent<game::GunPick>()->armour);

  // A second vest after the bar emptied: the bar is not refilled and shows
  // for one frame only.
  auto* body = player.GetComponent<engine::Rigidbody>();
  body->SetPosition(Get("Vest 2").transform().position() + engine::Vector3{0, 1, 0});
  std::vector<bool> shown;
  for (int i = 0; i < 4; ++i) {
    testsupport::Frames(w(), 1);
    shown.push_back(bar.activeSelf());
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 1) << "frames with the bar up";
  EXPECT_FALSE(bar.activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  EXPECT_EQ(player.tag, "Untagged") << "the vest still covers the player";
  const auto lines = Lines();
  EXPECT_EQ(OfKind(lines, "mission_pickup").size(), 2u);
  EXPECT_TRUE(Sources(lines).empty()) << "vests complete nothing";
}

TEST_F(MissionPickups, TheLevelSetUpFollowsTheLevelAndTheSave) {
  struct Case {
    int level;
    bool shown;  // extra controls and the mission display
    const char* spawn;
    const char* objective;
  };
  for (const Case c : {Case{2, false, "Spawns/Spawn 2", "Find the vests"},
                       Case{3, true, "Spawns/Spawn 3", "Hold the yard"}}) {
    SCOPED_TRACE(c.level);
    Load(c.level, {true, false, true, false, false}, 460);
    EXPECT_EQ(Get("Canvas/Coins").GetComponent<engine::Text>()->text, "460");
    EXPECT_EQ(Get("Canvas/Objective").GetComponent<engine::Text>()->text, c.objective);
    const engine::Vector3 at = Get("Player").transform().position();
    const engine::Vector3 spawn = Get(c.spawn).transform().position();
    EXPECT_NEAR(at.x, spawn.x, 0.05);
    EXPECT_NEAR(at.z, spawn.z, 0.05);
    EXPECT_EQ(Get("Canvas/Extra Controls").activeSelf(), c.shown);
    EXPECT_EQ(Get("Canvas/Mission HUD").activeSelf(), c.shown);
    std::vector<bool> carried;
    for (const char* g : {"Pistol", "SMG", "AssaultRifle", "Shotgun", "SniperRifle"})
      carried.push_back(Get((std::string("Weapons/") + g).c_str()).GetComponent<game::WeaponBehavior>()->haveWeapon);
    EXPECT_EQ(carried, (std::vector<bool>{true, false, true, false, false}));
    const auto setups = OfKind(Lines(), "level_setup");
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0]["guns"], "T F T F F");
    EXPECT_EQ(setups[0]["hud"], c.shown);
  }
}

TEST_F(MissionPickups, AWaveCompletesAnObjectiveOnItsFourthBodyAndCountsAgain) {
  Load();
  auto* wave = Get("Wave").GetComponent<game::WaveCount>();
  for (int i = 1; i <= 4; ++i) {
    Get(("Wave/Soldier " + std::to_string(i)).c_str()).SendMessage("Die");
    testsupport::Frames(w(), 2);
    EXPECT_EQ(wave->enemycount, i == 4 ? 0 : i) << "after body " << i;
  }
  const auto lines = Lines();
  const auto counts = OfKind(lines, "wave_count");
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[3]["count"], 4);
  EXPECT_EQ(counts[3]["total"], 4);
  EXPECT_EQ(Sources(lines), std::vector<std::string>{"Wave"});
}

TEST_F(MissionPickups, TheFriendlysDeathLosesTheLevelAndFiresTheTriggerWatchingIt) {
  Load();
  Get("Pilot").SendMessage("Die");
  testsupport::Frames(w(), 2);
  const auto lines = Lines();
  EXPECT_EQ(Sources(lines, "GameLoose"), std::vector<std::string>{"Pilot"});
  bool watched = false;
  for (const json& t : OfKind(lines, "mission_trigger"))
    if (t["object"] == "Triggers/Watch Pilot") watched = t["by"] == "watch";
  EXPECT_TRUE(watched);
}

TEST_F(MissionPickups, TheTruckLetsItsGroupOutAtItsWaypointAndGoes) {
  Load();
  ASSERT_FALSE(Get("Truck Group").activeSelf());
  testsupport::Frames(w(), 60 * 6);
  EXPECT_TRUE(Get("Truck Group").activeSelf());
  EXPECT_FALSE(Get("Truck").activeSelf());
  // A trigger watching a rider waits while the group is hidden, and fires
  // once the rider it has seen is killed.
  for (const json& t : testsupport::FlushedLinesOfKind(trace.path(), "mission_trigger"))
    EXPECT_NE(t["object"], "Triggers/Watch Rider");
  Get("Truck Group/Rider 1").SendMessage("Die");
  testsupport::Frames(w(), 2);
  const auto lines = Lines();
  const auto released = OfKind(lines, "enemy_released");
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0]["group"], "Truck Group");
  std::vector<std::string> watched;
  for (const json& t : OfKind(lines, "mission_trigger"))
    if (t["object"] == "Triggers/Watch Rider") watched.push_back(t["by"]);
  EXPECT_EQ(watched, std::vector<std::string>{"watch"});
}

TEST_F(MissionPickups, TriggersFireByEveryModeAndOnceUnlessToldOtherwise) {
  Load();
  WalkTo("Triggers/Walk In");
  WalkTo("Spawns/Spawn 1");
  WalkTo("Triggers/Walk In");  // once: the second visit does nothing
  // The crate is pushed in; then the use tap on the radio.
  auto* crate = Get("Crate").GetComponent<engine::Rigidbody>();
  crate->SetPosition(Get("Triggers/Crate In").transform().position() + engine::Vector3{0, 0.5f, 0});
  testsupport::Frames(w(), 3);
  Get("Triggers/Radio").SendMessageUpwards("ActivateObject");
  // The crate it watches is shot to pieces.
  Get("Target Crate").SendMessage("ApplyDamage", 50.0f);
  testsupport::Frames(w(), 1);
  // The signal fires on every call.
  Get("Triggers/Signal").SendMessage("Fire");
  Get("Triggers/Signal").SendMessage("Fire");
  testsupport::Frames(w(), 1);
  EXPECT_TRUE(Get("Signal Lamp").activeSelf()) << "its scene calls ran";

  const auto lines = Lines();
  std::vector<std::string> fired;
  for (const json& t : OfKind(lines, "mission_trigger"))
    fired.push_back(t["object"].get<std::string>() + " " + t["by"].get<std::string>());
  EXPECT_EQ(fired, (std::vector<std::string>{"Triggers/Briefing start", "Triggers/Walk In player",
                                             "Triggers/Crate In object", "Triggers/Radio use",
                                             "Triggers/Watch Crate watch", "Triggers/Signal fire", "Triggers/Signal fire"}));
  EXPECT_EQ(Sources(lines), (std::vector<std::string>{"Triggers/Walk In", "Triggers/Crate In", "Triggers/Radio",
                                                      "Triggers/Watch Crate", "Triggers/Signal", "Triggers/Signal"}));
  EXPECT_TRUE(Get("Canvas/Inventory").activeSelf()) << "the start trigger opened the inventory";
}

TEST_F(MissionPickups, ATriggerForATagTakesThatTagOnly) {
  Load();
  WalkTo("Triggers/Pilot In");
  WalkTo("Spawns/Spawn 1");
  // The pilot (tagged "Pilot") is brought in.
  engine::GameObject& pilot = Get("Pilot");
  pilot.transform().SetPosition(Get("Triggers/Pilot In").transform().position());
  testsupport::Frames(w(), 3);
  std::vector<std::string> fired;
  for (const json& t : OfKind(Lines(), "mission_trigger"))
    if (t["object"] == "Triggers/Pilot In") fired.push_back(t["by"]);
  EXPECT_EQ(fired, std::vector<std::string>{"tag"});
}

}  // namespace
