// The status texts as the player's vitals and the weapon in hand write them
// in the damage lab: health after a hit (keeping the vitals' colours), the
// magazine and reserve after a shot, and the meters once they run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/widgets/text.h"
#include "player/lab_fixture.h"

namespace {

using zorn_test::LabFixture;

class HudLinks : public LabFixture {
 protected:
  std::vector<std::string> Shown(const std::string& label) const {
    std::vector<std::string> out;
    for (const auto& l : Lines("hud_text"))
      if (l["label"] == label) out.push_back(l["text"]);
    return out;
  }
};

TEST_F(HudLinks, HitsAndHealsRedrawTheHealthTextInTheVitalsColours) {
  Play("at 1 send \"Pads/Hit 50 Front\" Fire\nat 2 send \"Pads/Hit 50 Front\" Fire\n", 1.5f);
  engine::Text* health = vitals->healthText.get();
  ASSERT_TRUE(health);
  EXPECT_EQ(health->text, "Health : 50");
  EXPECT_NE(health->color, engine::Color::Red());
  Frames(1);
  EXPECT_EQ(health->text, "Health : 0") << "the rig shows no negative health";
  EXPECT_EQ(health->color, engine::Color::Red());
  EXPECT_EQ(Shown("PlayerRig/Vitals HUD/Health"), (std::vector<std::string>{"Health : 100", "Health : 50", "Health : 0"}));
}

TEST_F(HudLinks, TheWeaponInHandWritesItsMagazineAndReserve) {
  Play("at 1 press Fire\nat 1.05 release Fire\n", 2);
  const auto shots = Lines("weapon_shot");
  ASSERT_EQ(shots.size(), 1u);
  const auto ammo = Shown("PlayerRig/Vitals HUD/Ammo");
  ASSERT_EQ(ammo.size(), 2u);
  const int left = shots[0]["left"];
  EXPECT_EQ(ammo[1].rfind("Ammo : " + std::to_string(left) + " / ", 0), 0u) << ammo[1];
  EXPECT_EQ(vitals->ammoText1->text, ammo[1]);
}

TEST_F(HudLinks, ARunningMeterShowsItsPointsOnItsOwnLabel) {
  Play("at 1 send \"Pads/Starve\" Fire\n", 1.5f);
  EXPECT_EQ(vitals->hungerText->text, "Hunger : 100");
  EXPECT_EQ(Shown("PlayerRig/Vitals HUD/Hunger").back(), "Hunger : 100");
}

}  // namespace
