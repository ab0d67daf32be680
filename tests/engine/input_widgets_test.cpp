// The on-screen button and joystick feed the kit through the bindings, take
// nothing while off, and let go when they go.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

using namespace engine;

namespace {

// An on-screen button and joystick under one canvas are driven as a window or script would drive
// them, and the result is read from Input after a World frame. A control's name leads to a touch
// source, which the fixture's bindings connect to names such as Fire and Horizontal. The tests
// then take the controls away by hiding, disabling, destroying or closing a canvas group, and
// check that held input is let go or that new input is refused. Bindings must be loaded before a
// widget wakes, because waking is when an unbound control is reported.
constexpr float kFrame = 1.0f / 60;

class TouchControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Input::LoadBindings(ZORN_SOURCE_DIR "/tests/engine/fixtures/input_bindings.json"));
    canvas = w.CreateObject("Canvas");
    fireObj = w.CreateObject("Fire", &canvas->transform());
    fire = fireObj->AddComponent<TouchButton>();
    fire->control = "Fire";
    fireObj->SetActive(false);  // fields are set before the widget wakes, as a scene does
    fireObj->SetActive(true);
    stickObj = w.CreateObject("Stick", &canvas->transform());
    stick = stickObj->AddComponent<TouchJoystick>();
    stick->control = "Stick";
    // Turning the component off and on has the same purpose as the object toggle above: the
    // joystick starts again with its control name set.
    stick->SetEnabled(false);
    stick->SetEnabled(true);
  }
  World w;
  // These pointers are borrowed. The World creates and destroys the objects, so fireObj and fire
  // must not be used once a test has destroyed the button.
  GameObject* canvas = nullptr;
  GameObject* fireObj = nullptr;
  GameObject* stickObj = nullptr;
  TouchButton* fire = nullptr;
  TouchJoystick* stick = nullptr;
};

TEST_F(TouchControls, AButtonHoldsItsNamesWhilePressed) {
  fire->PointerDown();
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButton("Fire"));
  fire->PointerUp();
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));

  // A tap, sent by name as a script does, is held for exactly one frame.
  EXPECT_EQ(fireObj->SendMessage("Tap"), 1);
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
}

// Hiding the parent canvas and destroying the object must both release a press for which no
// PointerUp comes; otherwise Fire would stay held with nothing left to let go of it.
TEST_F(TouchControls, AButtonThatGoesLetsGo) {
  fire->PointerDown();
  w.Frame(kFrame);
  canvas->SetActive(false);  // the character's controls are hidden
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  fire->PointerDown();
  w.Frame(kFrame);
  EXPECT_FALSE(Input::GetButton("Fire")) << "an inactive button takes no press";

  canvas->SetActive(true);
  fire->PointerDown();
  w.Frame(kFrame);
  ASSERT_TRUE(Input::GetButton("Fire"));
  w.Destroy(fireObj);
  w.Frame(kFrame);  // destroyed at the end of this frame
  // The release made by the destruction comes too late for the frame that carries it out, so its
  // up edge is seen one frame later.
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
}

TEST_F(TouchControls, AJoystickFeedsItsAxesWithinTheUnitCircle) {
  EXPECT_EQ(stickObj->SendMessage("SetX", 0.75f), 1);
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.75f);
  // The vector (3, 4) has length 5 and is scaled back to the unit circle as (0.6, 0.8), which
  // keeps its direction. Clamping each axis by itself would give (1, 1).
  stick->SetValue({3, 4});
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.6f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.8f);

  // The window's drag: offset from the first touch over the radius.
  stick->radius = 50;
  stick->PointerDown({200, 100});
  // The offset from the first touch is (25, -10); over a radius of 50 that gives (0.5, -0.2).
  stick->Drag({225, 90});
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), -0.2f);
  stick->PointerUp();
  stick->Drag({300, 100});
  w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "a drag after the touch ended moves nothing";
}

// Disabling clears the value already set, and a value set while disabled must not come through
// either.
TEST_F(TouchControls, AJoystickThatGoesCentres) {
  stick->SetValue({0, 1});
  w.Frame(kFrame);
  stick->SetEnabled(false);
  w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 0.0f);
  stick->SetValue({0, 1});
  w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 0.0f) << "a disabled joystick takes nothing";
}

TEST_F(TouchControls, AControlBoundToNoNameIsReportedOnce) {
  GameObject* o = w.CreateObject("Stray", &canvas->transform());
  // The object is put to sleep before the component is added, so the button first wakes with its
  // control name in place. The later off and on wakes it again and must not add a second report.
  o->SetActive(false);
  auto* b = o->AddComponent<TouchButton>();
  b->control = "Grenade";
  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(Log::Count("TouchButton \"Canvas/Stray\": on-screen control \"Grenade\" is bound to no input name"), 1u);
  // The properly bound Fire button must not appear in the log, so the report is tied to the
  // missing binding and not to waking as such.
  for (const LogLine& l : Log::Lines()) EXPECT_EQ(l.text.find("Canvas/Fire"), std::string::npos) << l.text;
}

}  // namespace

// A closed group on the parent refuses new input but does not cut off a press already under way:
// Fire stays held until its own PointerUp. While closed, PointerDown, Tap and SetValue all have no
// effect. Setting interactable back is enough for the next press to count, with no need to wake
// the widgets again.
TEST_F(TouchControls, ControlsUnderACanvasGroupThatTakesNoTouchesTakeNoPresses) {
  auto* group = canvas->AddComponent<CanvasGroup>();
  fire->PointerDown();
  group->interactable = false;
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButton("Fire"));  // pressed before the group closed
  fire->PointerUp();                      // letting go always works
  w.Frame(kFrame);
  EXPECT_FALSE(Input::GetButton("Fire"));
  fire->PointerDown();
  fire->Tap();
  stick->SetValue({1, 0});
  stick->PointerDown({0, 0});
  w.Frame(kFrame);
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  EXPECT_EQ(stick->value().x, 0.0f);
  group->interactable = true;
  fire->PointerDown();
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
}
