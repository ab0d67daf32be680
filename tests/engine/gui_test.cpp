// The immediate-mode GUI: clicks, toggles, styles by state, the tint, and
// clicks by label.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"

using namespace engine;

namespace {

// Each test starts from a fresh process state: no skin, tint, queued click or pass.
class Gui : public ::testing::Test {};

// Covers x from 100 to 300 and y from 50 to 90.
const Rect kButton(100, 50, 200, 40);

// Counts over the whole log, so a test expecting an exact number depends on starting with no
// earlier warnings.
int Warnings() {
  int n = 0;
  for (const auto& l : Log::Lines()) n += l.level == LogLevel::Warning;
  return n;
}  // pixels from the top-left, y down

// The pointer values are, in order: present, position, held down, where it was pressed, released
// in this pass.
struct PointerCase {
  const char* what;
  GuiPointer pointer;
  bool clicked;
  bool hover, active;
};

class GuiPointerCases : public Gui, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(GuiPointerCases, ButtonAnswersAReleaseWherePressAndReleaseBothHitIt) {
  const PointerCase& c = GetParam();
  GuiPass::Begin(c.pointer);
  const bool clicked = GUI::Button(kButton, "Resume");
  GuiPass::End();
  EXPECT_EQ(clicked, c.clicked) << c.what;
  // The button is recorded as a draw command even without a pointer, and the commands can still be
  // read after End().
  ASSERT_EQ(GuiPass::commands().size(), 1u);
  EXPECT_EQ(GuiPass::commands()[0].hover, c.hover) << c.what;
  EXPECT_EQ(GuiPass::commands()[0].active, c.active) << c.what;
}

// kIn and kIn2 both lie within kButton, the second near its lower right corner; kOut is left of
// it, as 20 is less than 100.
constexpr Vector2 kIn{150, 70}, kIn2{290, 85}, kOut{20, 70};

INSTANTIATE_TEST_SUITE_P(
    Gui, GuiPointerCases,
    ::testing::Values(PointerCase{"no pointer", {}, false, false, false},
                      PointerCase{"hovering", {true, kIn, false, kOut, false}, false, true, false},
                      PointerCase{"held down on it", {true, kIn, true, kIn, false}, false, false, true},
                      PointerCase{"pressed and released on it", {true, kIn2, false, kIn, true}, true, true, false},
                      PointerCase{"pressed elsewhere, released on it", {true, kIn, false, kOut, true}, false, true,
                                  false},
                      PointerCase{"pressed on it, released elsewhere", {true, kOut, false, kIn, true}, false, false,
                                  false}));

// Four states get different colours, so the colour in a command tells which state was chosen.
TEST_F(Gui, StylesColourTextByStateAndTogglesByValue) {
  GUIStyle style;
  style.normal.textColor = Color::Red();
  style.hover.textColor = Color::White();
  style.active.textColor = Color::Green();
  style.onNormal.textColor = Color::Black();
  style.fontSize = 22;
  GUI::skin().fontSize = 17;

  GuiPass::Begin({true, kOut, false, kOut, false});
  // Set after Begin(), because each pass starts with a white tint; set earlier, it would be lost.
  GUI::color = {1, 0.5f, 0.5f, 0.8f};
  GUI::Button(kButton, "Plain", style);
  // With no click the toggle returns the value it was given.
  const bool after = GUI::Toggle(Rect(0, 0, 50, 50), true, "Sound", style);
  // No style is passed, so the label falls back to the skin and its font size of 17.
  GUI::Label(Rect(0, 60, 50, 20), "Hint");
  GuiPass::End();

  const auto& cmds = GuiPass::commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].textColor, Color::Red());
  EXPECT_EQ(cmds[0].fontSize, 22);
  EXPECT_EQ(cmds[0].tint, (Color{1, 0.5f, 0.5f, 0.8f}));
  EXPECT_TRUE(after);
  EXPECT_EQ(cmds[1].textColor, Color::Black());  // on, pointer away
  EXPECT_EQ(cmds[2].fontSize, 17);                // the skin's size
  EXPECT_EQ(GuiPass::TextOf(cmds[1]), "Sound");

  // The tint is per pass: white again at the next.
  GuiPass::Begin({true, kIn, true, kIn, false});
  GUI::Button(kButton, "Plain", style);
  GuiPass::End();
  EXPECT_EQ(GuiPass::commands()[0].tint, Color::White());
  EXPECT_EQ(GuiPass::commands()[0].textColor, Color::Green());
}

// The click is queued before the pass and taken by the first control in drawing order with that
// label: Resume is passed over, the first Sound flips to true, the second stays false.
TEST_F(Gui, ClickByLabelTakesTheFirstMatchingControlOfTheNextPassOnly) {
  GuiPass::ClickByLabel("Sound", "Script line 4: ");
  GuiPass::Begin();
  EXPECT_FALSE(GUI::Button(kButton, "Resume"));
  EXPECT_TRUE(GUI::Toggle(Rect(0, 0, 10, 10), false, "Sound"));
  EXPECT_FALSE(GUI::Toggle(Rect(0, 20, 10, 10), false, "Sound"));
  GuiPass::End();
  EXPECT_EQ(Warnings(), 0);

  GuiPass::Begin();
  EXPECT_FALSE(GUI::Toggle(Rect(0, 0, 10, 10), false, "Sound"));
  GuiPass::End();

  // A label nobody draws in that pass is reported once, then forgotten.
  GuiPass::ClickByLabel("Exit", "Script line 7: ");
  GuiPass::Begin();
  // A label draws the right text but can't be clicked, so the queued click stays unanswered and
  // End() brings the warning, opened by the prefix given to ClickByLabel.
  GUI::Label(Rect(0, 0, 10, 10), "Exit");
  GuiPass::End();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Script line 7: no immediate-mode button \"Exit\" on screen"));
  GuiPass::Begin();
  // A click that found no control must not carry over to a button drawn later.
  EXPECT_FALSE(GUI::Button(kButton, "Exit"));
  GuiPass::End();
  EXPECT_EQ(Warnings(), 1);
}

// Without Begin() a button neither answers the queued click nor records a draw command.
TEST_F(Gui, ControlsOutsideAPassDoNothing) {
  GuiPass::ClickByLabel("Resume", "");
  EXPECT_FALSE(GUI::Button(kButton, "Resume"));
  EXPECT_TRUE(GuiPass::commands().empty());
}

}  // namespace
