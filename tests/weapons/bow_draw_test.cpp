// The bow on the shipped range: whatever the draw and the frame rate, the
// arrow sticks in the first thing on its path, the head of the NPC target
// standing in front of the glass.
#include <nlohmann/json.hpp>

#include <string>

#include "weapons/range_fixture.h"

namespace {

struct Draw {
  const char* name;
  float hold;  // seconds the trigger is held
  float fps;
};

class BowDraw : public zorn_test::WeaponsRange, public ::testing::WithParamInterface<Draw> {};

TEST_P(BowDraw, TheArrowSticksInTheFirstColliderOnItsPath) {
  const Draw d = GetParam();
  Own({zorn_test::kBow}, zorn_test::kBow);
  const float dt = 1 / d.fps;
  const size_t releases = Lines("weapon_release").size();
  engine::Input::SetButton("Fire", true);
  testsupport::Frames(w, int(d.hold * d.fps + 0.5f), dt);
  engine::Input::SetButton("Fire", false);
  testsupport::Frames(w, int(1.5f * d.fps), dt);
  ASSERT_EQ(Lines("weapon_release").size(), releases + 1);

  std::vector<nlohmann::json> stuck;
  for (const auto& l : Lines("projectile"))
    if (l["event"] == "stuck") stuck.push_back(l);
  ASSERT_EQ(stuck.size(), 1u);
  const std::string at = stuck[0]["position"];
  const float z = std::stof(at.substr(at.rfind(' ') + 1));
  EXPECT_NEAR(z, 4.85f, 0.1f) << "in the head, not the glass behind it: " << at;
  const auto hits = Lines("range_hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["part"], "Head");
}

const Draw kDraws[] = {
    {"Light30", 0.3f, 30},  {"Light60", 0.3f, 60},  {"Light144", 0.3f, 144},
    {"Half30", 1.0f, 30},   {"Half60", 1.0f, 60},   {"Half144", 1.0f, 144},
    {"Full30", 3.5f, 30},   {"Full60", 3.5f, 60},   {"Full144", 3.5f, 144},
};

INSTANTIATE_TEST_SUITE_P(Range, BowDraw, ::testing::ValuesIn(kDraws),
                         [](const ::testing::TestParamInfo<Draw>& i) { return std::string(i.param.name); });

}  // namespace
