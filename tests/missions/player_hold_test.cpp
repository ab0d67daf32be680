// A hold that begins while the level is already in play (a cut-scene whose
// object is switched on later) takes the rig and its controls away from the
// level controller, and its release gives them back.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/widgets/canvas_group.h"
#include "framework/player_hold.h"
#include "missions/back_door.h"
#include "player/main_player.h"
#include "sequence_scene.h"

namespace {

class PlayerHold : public zorn_test::SequenceScene {};

TEST_F(PlayerHold, AHoldTakenInPlaySwitchesTheRigOffAndItsReleaseBringsItBack) {
  Load("MissionSequences");
  while (w.time().unscaledTime < 30 && !w.FindByPath("Players/PlayerRig")->activeSelf()) w.Frame(zorn_test::kFrame);
  engine::GameObject* rig = w.FindByPath("Players/PlayerRig");
  auto* controls = w.FindByPath("Canvas/Controls")->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(rig->activeSelf());
  ASSERT_EQ(controls->alpha, 1);
  ASSERT_FALSE(game::PlayerHeld());

  engine::GameObject* later = w.CreateObject("Later Sequence");
  auto* holder = later->AddComponent<game::BackDoor>();
  game::HoldPlayer(*holder, rig);
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(controls->alpha, 0);
  EXPECT_FALSE(controls->interactable);
  EXPECT_EQ(game::FindMainPlayer(w), w.FindByPath("Players/PlayerRig/Player"));

  game::ReleasePlayer(*holder);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_EQ(controls->alpha, 1);
  EXPECT_TRUE(controls->interactable);

  // A holder that goes holds nothing any more.
  game::HoldPlayer(*holder, rig);
  w.Destroy(later);
  w.Frame(zorn_test::kFrame);
  EXPECT_FALSE(game::PlayerHeld());
}

}  // namespace
