// The status texts on their own: what each draws for the values its writer
// publishes, the -512 "nothing shown yet" rule, redraws only on change, and
// one hud_text trace line per redraw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/widgets/text.h"
#include "hud/status_texts.h"
#include "support/run_trace_file.h"
#include "support/trace_reader.h"

namespace {

using game::AmmoText;
using game::HealthText;
using game::HungerText;
using game::ThirstText;

class StatusTexts : public ::testing::Test {
 protected:
  template <class T>
  T* Label(const char* name) {
    engine::GameObject* o = w.CreateObject(name);
    text = o->AddComponent<engine::Text>();
    return o->AddComponent<T>();
  }
  void Frame() { w.Frame(1.0f / 60); }
  std::vector<nlohmann::json> Redraws() {
    runTrace.Close();
    return testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "hud_text");
  }

  engine::World w;
  engine::Text* text = nullptr;
  testsupport::RunTraceFile runTrace;
};

struct AmmoCase {
  int mag, reserve;
  bool showMags;
  const char* shown;
};

class AmmoTexts : public StatusTexts, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoTexts, ShowsTheMagazineAndReserveOrTheReserveAlone) {
  const AmmoCase& c = GetParam();
  AmmoText* ammo = Label<AmmoText>("Ammo");
  ammo->ammoGui = c.mag;
  ammo->ammoGui2 = c.reserve;
  ammo->showMags = c.showMags;
  Frame();
  EXPECT_EQ(text->text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Ammo, AmmoTexts,
                         ::testing::Values(AmmoCase{7, 30, true, "Ammo : 7 / 30"}, AmmoCase{7, 30, false, "Ammo : 30"},
                                           AmmoCase{0, 0, true, "Ammo : 0 / 0"}, AmmoCase{-3, 120, true, "Ammo : -3 / 120"}));

struct HealthCase {
  float value;
  bool showNegativeHP;
  const char* shown;
};

class HealthTexts : public StatusTexts, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthTexts, NegativeValuesShowAsTheyAreOnlyWithTheFlagAndFloatsInTheirShortestForm) {
  const HealthCase& c = GetParam();
  HealthText* health = Label<HealthText>("Health");
  health->showNegativeHP = c.showNegativeHP;
  health->healthGui = c.value;
  Frame();
  EXPECT_EQ(text->text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Health, HealthTexts,
                         ::testing::Values(HealthCase{-12, false, "Health : 0"}, HealthCase{-12, true, "Health : -12"},
                                           HealthCase{100, false, "Health : 100"}, HealthCase{12.5f, true, "Health : 12.5"},
                                           HealthCase{0.1f, true, "Health : 0.1"}));

TEST_F(StatusTexts, MetersReadTheirOwnNamesAndTakeTheirColourOnTheFirstFrame) {
  HungerText* hunger = Label<HungerText>("Hunger");
  engine::Text* hungerLabel = text;
  ThirstText* thirst = Label<ThirstText>("Thirst");
  hunger->textColor = {1, 0.5f, 0, 1};
  hunger->hungerGui = 40;
  thirst->thirstGui = -7;  // no negative rule for the meters
  Frame();
  EXPECT_EQ(hungerLabel->text, "Hunger : 40");
  EXPECT_EQ(hungerLabel->color, (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(text->text, "Thirst : -7");
}

TEST_F(StatusTexts, ExactlyMinus512OnTheFirstFrameStaysUndrawnUntilItChanges) {
  HealthText* health = Label<HealthText>("Health");
  text->text = "as placed";
  health->healthGui = -512;
  Frame();
  Frame();
  EXPECT_EQ(text->text, "as placed");
  health->healthGui = 3;
  Frame();
  EXPECT_EQ(text->text, "Health : 3");
}

TEST_F(StatusTexts, RedrawOnlyOnChangeAndEnablingTheAmmoTextForcesOne) {
  ASSERT_TRUE(runTrace.Open("status-texts"));
  AmmoText* ammo = Label<AmmoText>("Ammo");
  ammo->ammoGui = 12;
  ammo->ammoGui2 = 60;
  for (int i = 0; i < 5; ++i) Frame();
  ammo->ammoGui = 11;
  Frame();
  Frame();
  // Switched off and on again, it draws the same values anew.
  ammo->SetEnabled(false);
  text->text = "overwritten";
  Frame();
  ammo->SetEnabled(true);
  Frame();
  EXPECT_EQ(text->text, "Ammo : 11 / 60");
  const auto lines = Redraws();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["label"], "Ammo");
  EXPECT_EQ(lines[0]["text"], "Ammo : 12 / 60");
  EXPECT_EQ(lines[1]["text"], "Ammo : 11 / 60");
  EXPECT_EQ(lines[2]["text"], "Ammo : 11 / 60");
}

}  // namespace
