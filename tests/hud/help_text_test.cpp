// The help prompt in the damage lab, played by run scripts: it stays while
// the player stands still, fades a second once the player has moved and
// five seconds have passed, and from then on the help key shows and hides
// the full list; a press while the prompt shows brings the list at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/services/application.h"
#include "engine/widgets/text.h"
#include "hud/help_text.h"
#include "player/lab_fixture.h"

namespace {

using zorn_test::LabFixture;

class HelpPrompt : public LabFixture {
 protected:
  void SetUp() override {
    LabFixture::SetUp();
    engine::GameObject* o = vitals->helpText.get();
    ASSERT_TRUE(o) << "the rig names its help label";
    help = o->GetComponent<game::HelpText>();
    label = o->GetComponent<engine::Text>();
    ASSERT_TRUE(help && label);
  }
  // The help states in order with the time each began.
  std::vector<std::pair<std::string, double>> States() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& l : Lines("help")) out.emplace_back(l["state"], l["t"].get<double>());
    return out;
  }

  game::HelpText* help = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(HelpPrompt, StandingStillKeepsThePromptOnScreen) {
  Play("", 12);
  EXPECT_TRUE(label->enabled());
  EXPECT_EQ(label->text, "Press F1 for controls");
  EXPECT_FLOAT_EQ(label->color.a, help->textColor.a);
  const auto states = States();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].first, "prompt");
}

TEST_F(HelpPrompt, MovingAtSecondTwoFadesItFromSecondFiveToSixThenTheKeyTogglesTheList) {
  Play("at 2 axis Joystick Move X 1\nat 2.3 axis Joystick Move X 0\n"
       "at 8 press Help\nat 8.2 release Help\nat 9 press Help\nat 9.2 release Help\n",
       5.5f);
  EXPECT_TRUE(label->enabled());
  EXPECT_NEAR(label->color.a, help->textColor.a - 0.5f, 0.05f) << "half way through the fade";
  Frames(2);
  EXPECT_FALSE(label->enabled()) << "faded, and the list waits hidden";
  EXPECT_EQ(label->text.rfind("Mouse 1 : fire weapon\n", 0), 0u);
  EXPECT_EQ(label->text.substr(label->text.size() - 12), "Tab : Pause\n");
  EXPECT_FLOAT_EQ(label->color.a, 1);
  Frames(1);
  EXPECT_TRUE(label->enabled()) << "the first press shows the list";
  Frames(1);
  EXPECT_FALSE(label->enabled()) << "the second hides it";

  const auto states = States();
  ASSERT_EQ(states.size(), 5u);
  const char* names[] = {"prompt", "fading", "hidden", "shown", "hidden"};
  const double at[] = {0, 5, 6, 8, 9};
  for (size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(states[i].first, names[i]);
    EXPECT_NEAR(states[i].second, at[i], 0.05) << names[i];
  }
}

TEST_F(HelpPrompt, APressBeforeTheFadeShowsTheListAtOnceAndAHeldKeyTogglesOnce) {
  Play("at 1 press Help\nat 3 release Help\n", 2);
  EXPECT_TRUE(label->enabled());
  EXPECT_TRUE(help->helpTextEnabled);
  EXPECT_NE(label->text.find("\nEsc or F2: Main Menu\n"), std::string::npos);
  Frames(8);
  EXPECT_TRUE(label->enabled()) << "the list stays until the next press";
  const auto states = States();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1].first, "shown");
  EXPECT_NEAR(states[1].second, 1, 0.05);
}

// The prompt names a key: it shows only where the player has a keyboard. On
// a phone the help button still shows and hides the list.
struct PlatformCase {
  const char* platform;
  bool prompt;
};

class HelpPromptOnPlatform : public HelpPrompt, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(HelpPromptOnPlatform, ThePromptShowsOnlyWithAKeyboard) {
  const PlatformCase& c = GetParam();
  engine::Application::SetPlatform(c.platform);
  Play("at 1 press Help\nat 1.2 release Help\n", 0.5f);
  EXPECT_EQ(label->enabled(), c.prompt);
  EXPECT_EQ(label->text == "Press F1 for controls", c.prompt) << label->text;
  Frames(1);
  EXPECT_TRUE(label->enabled()) << "the help button shows the list";
  EXPECT_EQ(label->text.rfind("Mouse 1 : fire weapon\n", 0), 0u);
  const auto states = States();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front().first, c.prompt ? "prompt" : "hidden");
  EXPECT_EQ(states.back().first, "shown");
}

INSTANTIATE_TEST_SUITE_P(Platforms, HelpPromptOnPlatform,
                         ::testing::Values(PlatformCase{"Linux", true}, PlatformCase{"Android", false}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
