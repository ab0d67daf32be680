// The action record, fed through the input kit's sources and read back after
// each frame: digital and stick movement, the look curve, triggers, the
// direction-pad latches, the button flags, and the cut-off without a player.
#include <cmath>

#include "player/input_fixture.h"

using namespace engine;
using game::InputControl;
using zorn_test::kFrame;

namespace {

// Sets raw buttons and axes, runs a frame of the world, and compares the fields of the
// InputControl that MakePlayer returned. Input is static while worlds are local, so values set in
// one case stay until they are overwritten; the tables therefore write each input they use in
// every row. Rows that share a world also depend on their order, since presses and latches compare
// a frame with the one before. The last test calls the dead zone function directly, without a
// world.
class ActionRecord : public zorn_test::InputFixture {};

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// One row of inputs with the three stages they pass through: the buttons as -1, 0 or 1, the stick
// after its dead zone, and the clamped sum of both. Checking each stage shows where a wrong sum
// comes from.
struct MoveCase {
  const char* what;
  bool left, right, forward, back;
  Vector2 stick;
  float moveXButton, moveYButton;
  Vector2 moveInput;
  float moveX, moveY;
};

TEST_F(ActionRecord, MovementMergesButtonsAndTheStick) {
  // The dead zone of 0.2 is taken from the length and the rest stretched over 0.8: (1.414 - 0.2) /
  // 0.8 = 1.518, which is 1.073 on each axis.
  const float corner = (std::sqrt(2.0f) - 0.2f) / 0.8f / std::sqrt(2.0f);  // each axis of the 1.52 vector
  // The stick at 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and with Back held the sum is -1 + 0.5 =
  // -0.5. The corner keeps 1.073 in moveInput, while moveX and moveY stop at 1.
  const MoveCase cases[] = {
      {"left and right cancel", 1, 1, 0, 0, {0, 0}, 0, 0, {0, 0}, 0, 0},
      {"forward and back cancel", 0, 0, 1, 1, {0, 0}, 0, 0, {0, 0}, 0, 0},
      {"left alone", 1, 0, 0, 0, {0, 0}, -1, 0, {0, 0}, -1, 0},
      {"back alone", 0, 0, 0, 1, {0, 0}, 0, -1, {0, 0}, 0, -1},
      {"stick inside the dead zone", 0, 0, 0, 0, {0.19f, 0}, 0, 0, {0, 0}, 0, 0},
      {"stick past the dead zone is rescaled", 0, 0, 0, 0, {0.6f, 0}, 0, 0, {0.5f, 0}, 0.5f, 0},
      {"full deflection stays a unit vector", 0, 0, 0, 0, {0, -1}, 0, 0, {0, -1}, 0, -1},
      {"a corner is 1.52 long before the clamp", 0, 0, 0, 0, {1, 1}, 0, 0, {corner, corner}, 1, 1},
      {"forward and the stick forward give 1", 0, 0, 1, 0, {0, 1}, 0, 1, {0, 1}, 0, 1},
      {"back and the stick half forward", 0, 0, 0, 1, {0, 0.6f}, 0, -1, {0, 0.5f}, 0, -0.5f},
      {"right and the stick left cancel", 0, 1, 0, 0, {-1, 0}, 1, 0, {-1, 0}, 0, 0},
  };
  World w;
  InputControl* ic = MakePlayer(w);
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    Input::SetButton("Left", c.left);
    Input::SetButton("Right", c.right);
    Input::SetButton("Forward", c.forward);
    Input::SetButton("Back", c.back);
    Input::SetAxis("Joystick Move X", c.stick.x);
    Input::SetAxis("Joystick Move Y", c.stick.y);
    w.Frame(kFrame);
    EXPECT_EQ(ic->moveXButton, c.moveXButton);
    EXPECT_EQ(ic->moveYButton, c.moveYButton);
    EXPECT_NEAR(ic->moveInput.x, c.moveInput.x, 1e-5);
    EXPECT_NEAR(ic->moveInput.y, c.moveInput.y, 1e-5);
    EXPECT_NEAR(ic->moveX, c.moveX, 1e-5);
    EXPECT_NEAR(ic->moveY, c.moveY, 1e-5);
  }
  // The corner case, as a length.
  Input::SetButton("Left", false);
  Input::SetButton("Right", false);
  Input::SetButton("Forward", false);
  Input::SetButton("Back", false);
  Input::SetAxis("Joystick Move X", 1);
  Input::SetAxis("Joystick Move Y", 1);
  w.Frame(kFrame);
  // The stick vector itself is not clamped, so its length stays above 1; only the merged moveX and
  // moveY are limited.
  EXPECT_NEAR(Length(ic->moveInput), 1.5178f, 1e-4);
}

// Here lookInput is the stick's share after the curve and the dead zone, and look is that share
// plus the mouse.
struct LookCase {
  const char* what;
  float frame;  // seconds; the smoothed frame duration equals it on the first frame
  float stick, mouse;
  float lookInput, look;
};

TEST_F(ActionRecord, LookCurvesTheStickAndAddsTheMouseUnclamped) {
  const LookCase cases[] = {
      {"full stick at 60 fps gives 1", 1.0f / 60, 1, 0, 1, 1},
      {"mouse 5 plus the stick share", 1.0f / 60, 1, 5, 1, 6},
      {"a large mouse move stays large", 1.0f / 60, -1, -7, -1, -8},
      {"0.4 curves to 0.16, inside the dead zone", 1.0f / 60, 0.4f, 5, 0, 5},
      {"0.5 curves to 0.25, just past it", 1.0f / 60, 0.5f, 0, 0.0625f, 0.0625f},
      {"30 fps doubles a full stick", 1.0f / 30, 1, 0, 2, 2},
      {"300 fps gives a fifth of a full stick", 1.0f / 300, 1, 0, 0.2f, 0.2f},
      {"0.6 at 60 fps: 0.36 past the dead zone", 1.0f / 60, 0.6f, 0, 0.2f, 0.2f},
      {"0.6 at 300 fps keeps its rate per second", 1.0f / 300, 0.6f, 0, 0.04f, 0.04f},
      {"0.6 at 144 fps keeps its rate per second", 1.0f / 144, 0.6f, 0, 0.2f * 60 / 144, 0.2f * 60 / 144},
  };
  for (const LookCase& c : cases) {
    for (const bool x : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.what << (x ? ", x" : ", y"));
      World w;  // a fresh clock: the smoothed frame duration is the first frame's
      InputControl* ic = MakePlayer(w);
      Input::SetAxis(x ? "Joystick Look X" : "Joystick Look Y", c.stick);
      Input::SetAxis(x ? "Mouse X" : "Mouse Y", c.mouse);
      Input::SetAxis(x ? "Joystick Look Y" : "Joystick Look X", 0);
      Input::SetAxis(x ? "Mouse Y" : "Mouse X", 0);
      w.Frame(c.frame);
      EXPECT_NEAR(x ? ic->lookInput.x : ic->lookInput.y, c.lookInput, 1e-5);
      EXPECT_NEAR(x ? ic->lookX : ic->lookY, c.look, 1e-5);
      EXPECT_EQ(x ? ic->lookY : ic->lookX, 0);
    }
  }
  // Both axes at once: the dead zone acts on the length of the curved vector,
  // so two sticks at 0.4 (0.16 each, 0.226 long) get through.
  {
    World w;
    InputControl* ic = MakePlayer(w);
    Input::SetAxis("Joystick Look X", 0.4f);
    Input::SetAxis("Joystick Look Y", 0.4f);
    w.Frame(1.0f / 60);
    EXPECT_GT(ic->lookX, 0);
    EXPECT_NEAR(Length(ic->lookInput), (std::sqrt(2.0f) * 0.16f - 0.2f) / 0.8f, 1e-5);
  }
}

// The same trigger value and button state are given to both sides, fire and zoom, and either
// source alone is enough to hold.
struct TriggerCase {
  float trigger;
  bool button;
  bool held;
};

TEST_F(ActionRecord, TriggersCountStrictlyAboveOneTenth) {
  // The first two rows sit on each side of the limit: 0.1 exactly does not count and 0.11 does.
  // The last row follows held rows, so it also shows that the hold ends when both sources are let
  // go.
  const TriggerCase cases[] = {{0.1f, false, false}, {0.11f, false, true}, {1, false, true},
                               {0, true, true},      {0.1f, true, true},   {0, false, false}};
  World w;
  InputControl* ic = MakePlayer(w);
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "trigger " << c.trigger << " button " << c.button);
    Input::SetAxis("Xbox R Trigger", c.trigger);
    Input::SetButton("Fire", c.button);
    Input::SetAxis("Xbox L Trigger", c.trigger);
    Input::SetButton("Zoom", c.button);
    w.Frame(kFrame);
    w.Frame(kFrame);  // held, not just pressed
    EXPECT_EQ(ic->fireHold, c.held);
    EXPECT_EQ(ic->zoomHold, c.held);
  }
}

// The pad axis for one frame and the flags expected after it. The positive side is right or up,
// the negative side left or down.
struct PadFrame {
  float v;
  bool posHold, posPress, negHold, negPress;
};

TEST_F(ActionRecord, APadPressLastsOneFrameAndRearmsAtTheCentre) {
  // Order matters, as each row is judged against the state left by the one before. Holding 1 for
  // three frames gives a press in the first only. Going from 1 straight to -1 ends the right hold
  // and starts a left press in the same frame. The final 0 leaves the latches clear for the second
  // axis.
  const PadFrame frames[] = {
      {1, 1, 1, 0, 0},  {1, 1, 0, 0, 0},  {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0},
      {1, 1, 1, 0, 0},  // a new press after the centre
      {-1, 0, 0, 1, 1},  // straight across: the other side's press ends too
      {-1, 0, 0, 1, 0}, {0, 0, 0, 0, 0},
  };
  World w;
  InputControl* ic = MakePlayer(w);
  for (const char* axis : {"Xbox Dpad X", "Xbox Dpad Y"}) {
    // The character at index 10 is the axis letter at the end of the name.
    const bool x = axis[10] == 'X';
    for (size_t f = 0; f < std::size(frames); ++f) {
      SCOPED_TRACE(::testing::Message() << axis << " frame " << f);
      Input::SetAxis(axis, frames[f].v);
      w.Frame(kFrame);
      const PadFrame& e = frames[f];
      EXPECT_EQ(x ? ic->xboxDpadRightHold : ic->xboxDpadUpHold, e.posHold);
      EXPECT_EQ(x ? ic->xboxDpadRightPress : ic->xboxDpadUpPress, e.posPress);
      EXPECT_EQ(x ? ic->xboxDpadLeftHold : ic->xboxDpadDownHold, e.negHold);
      EXPECT_EQ(x ? ic->xboxDpadLeftPress : ic->xboxDpadDownPress, e.negPress);
      // The latches follow the hold and not the press, which is how a held direction is kept from
      // pressing again.
      EXPECT_EQ(x ? ic->xbdpRstate : ic->xbdpUstate, e.posHold);
      EXPECT_EQ(x ? ic->xbdpLstate : ic->xbdpDstate, e.negHold);
    }
  }
}

// Each button name and the flags it drives.
struct Flags {
  const char* name;
  bool InputControl::*held;
  bool InputControl::*down;
  bool InputControl::*up;
};

const Flags kFlags[] = {
    {"Fire", &InputControl::fireHold, &InputControl::firePress, nullptr},
    {"Zoom", &InputControl::zoomHold, &InputControl::zoomPress, nullptr},
    {"Reload", nullptr, &InputControl::reloadPress, nullptr},
    {"Fire Mode", nullptr, &InputControl::fireModePress, nullptr},
    {"Jump", &InputControl::jumpHold, &InputControl::jumpPress, nullptr},
    {"Crouch", &InputControl::crouchHold, nullptr, nullptr},
    {"Prone", &InputControl::proneHold, nullptr, nullptr},
    {"Sprint", &InputControl::sprintHold, nullptr, nullptr},
    {"Lean Left", &InputControl::leanLeftHold, nullptr, nullptr},
    {"Lean Right", &InputControl::leanRightHold, nullptr, nullptr},
    {"Use", &InputControl::useHold, &InputControl::usePress, &InputControl::usePressUp},
    {"Toggle Camera", &InputControl::toggleCameraHold, &InputControl::toggleCameraDown, nullptr},
    {"Throw Grenade", &InputControl::grenadeHold, nullptr, nullptr},
    {"Toggle Deadzone Aiming", nullptr, &InputControl::deadzonePress, nullptr},
    {"Melee Attack", nullptr, &InputControl::meleePress, nullptr},
    {"Toggle Flashlight", nullptr, &InputControl::flashlightPress, nullptr},
    {"Holster Weapon", nullptr, &InputControl::holsterPress, nullptr},
    {"Drop Weapon", nullptr, &InputControl::dropPress, nullptr},
    {"Bullet Time", nullptr, &InputControl::bulletTimePress, nullptr},
    {"Help", nullptr, &InputControl::helpPress, nullptr},
    {"Main Menu", nullptr, &InputControl::menuPress, nullptr},
    {"Pause", nullptr, &InputControl::pausePress, nullptr},
    {"Select Next Weapon", nullptr, &InputControl::selectNextPress, nullptr},
    {"Select Previous Weapon", nullptr, &InputControl::selectPrevPress, nullptr},
    {"Select Next Grenade", nullptr, &InputControl::selectGrenPress, nullptr},
    {"Select Weapon 1", nullptr, &InputControl::selectWeap1Press, nullptr},
    {"Select Weapon 2", nullptr, &InputControl::selectWeap2Press, nullptr},
    {"Select Weapon 3", nullptr, &InputControl::selectWeap3Press, nullptr},
    {"Select Weapon 4", nullptr, &InputControl::selectWeap4Press, nullptr},
    {"Select Weapon 5", nullptr, &InputControl::selectWeap5Press, nullptr},
    {"Select Weapon 6", nullptr, &InputControl::selectWeap6Press, nullptr},
    {"Select Weapon 7", nullptr, &InputControl::selectWeap7Press, nullptr},
    {"Select Weapon 8", nullptr, &InputControl::selectWeap8Press, nullptr},
    {"Select Weapon 9", nullptr, &InputControl::selectWeap9Press, nullptr},
    {"Select Weapon 0", nullptr, &InputControl::selectWeap0Press, nullptr},
    {"Left", &InputControl::leftHold, nullptr, nullptr},
    {"Right", &InputControl::rightHold, nullptr, nullptr},
    {"Forward", &InputControl::forwardHold, nullptr, nullptr},
    {"Back", &InputControl::backHold, nullptr, nullptr},
};

// A flag the name drives, if it drives one.
void Expect(const InputControl& ic, bool InputControl::*flag, bool want, const char* what) {
  if (!flag) return;
  EXPECT_EQ(ic.*flag, want) << what;
}

// Every flag of the table but those of `except` is false.
void ExpectOthersClear(const InputControl& ic, const Flags* except) {
  for (const Flags& f : kFlags) {
    if (&f == except) continue;
    for (bool InputControl::*m : {f.held, f.down, f.up}) Expect(ic, m, false, f.name);
  }
}

// Takes each button through four frames: pressed, still held, released, and idle. The idle frame
// shows that the release flag also lasts one frame, and it leaves the shared world clean for the
// next button.
TEST_F(ActionRecord, EachButtonDrivesItsOwnFlags) {
  World w;
  InputControl* ic = MakePlayer(w);
  for (const Flags& f : kFlags) {
    SCOPED_TRACE(f.name);
    Input::SetButton(f.name, true);
    w.Frame(kFrame);
    Expect(*ic, f.held, true, "held");
    Expect(*ic, f.down, true, "went down");
    Expect(*ic, f.up, false, "went up");
    // Catches a button wired to a flag that belongs to another name, which the checks on its own
    // flags would not show.
    ExpectOthersClear(*ic, &f);
    w.Frame(kFrame);
    Expect(*ic, f.held, true, "held every frame");
    Expect(*ic, f.down, false, "went down in one frame only");
    Input::SetButton(f.name, false);
    w.Frame(kFrame);
    Expect(*ic, f.held, false, "held after the release");
    Expect(*ic, f.up, true, "went up");
    w.Frame(kFrame);
    ExpectOthersClear(*ic, nullptr);
  }
  Input::SetAxis("Mouse Scroll Wheel", -0.1f);
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(ic->mouseWheel, -0.1f);
}

TEST_F(ActionRecord, WithoutAPlayerOnlyFireIsLetGo) {
  World w;
  // The false asks for a record without a player, so even held inputs must leave it at its
  // starting values.
  InputControl* lone = MakePlayer(w, false);
  Input::SetButton("Jump", true);
  Input::SetButton("Fire", true);
  Input::SetAxis("Joystick Move X", 1);
  w.Frame(kFrame);
  EXPECT_FALSE(lone->fireHold);
  EXPECT_FALSE(lone->jumpHold);
  EXPECT_EQ(lone->moveX, 0);

  // The player goes: the record keeps what it had, but fire is let go.
  InputControl* ic = MakePlayer(w);
  w.Frame(kFrame);
  ASSERT_TRUE(ic->fireHold);
  ASSERT_TRUE(ic->jumpHold);
  w.Destroy(ic->gameObject().GetComponent<game::FPSPlayer>());
  // This frame passes with the inputs unchanged, so the releases below come only after the player
  // is gone. Jump then stays true although the button is up, and fire is false although its button
  // is still down.
  w.Frame(kFrame);
  Input::SetButton("Jump", false);
  Input::SetAxis("Joystick Move X", 0);
  w.Frame(kFrame);
  EXPECT_FALSE(ic->fireHold);
  EXPECT_TRUE(ic->jumpHold);
  EXPECT_EQ(ic->moveX, 1);
}

// A reader with the default order, created before the record.
struct FireReader : Component {
  static constexpr const char* kTypeName = "TestFireReader";
  Ref<InputControl> input;
  int pressFrames = 0;
  void Update() override {
    if (input && input->firePress) ++pressFrames;
  }
};

TEST_F(ActionRecord, TheRecordIsFilledBeforeItsReadersRun) {
  World w;
  GameObject* o = w.CreateObject("Player");
  auto* reader = o->AddComponent<FireReader>();
  o->AddComponent<game::FPSPlayer>();
  // The reference can be set only now, since the record is added last on purpose.
  reader->input = o->AddComponent<InputControl>();
  Input::SetButton("Fire", true);
  // Pressed and released before any frame runs: the press must still be reported for one frame and
  // not be lost.
  Input::SetButton("Fire", false);
  w.Frame(kFrame);
  EXPECT_EQ(reader->pressFrames, 1) << "seen in the frame of the press";
  w.Frame(kFrame);
  EXPECT_EQ(reader->pressFrames, 1);
}

// Rescaling divides by the length and by 1 minus the dead zone, so a zero vector or a dead zone of
// 1 would divide by zero. Both must give exact zeros; a NaN would fail the comparison. With a dead
// zone of 0 the stick passes unchanged: (0.5 - 0) / 1 = 0.5.
TEST(ActionRecordDeadzone, DegenerateDeadZonesGiveNoInput) {
  EXPECT_EQ(InputControl::ApplyDeadzone({0, 0}, 0), Vector2(0, 0)) << "no direction to keep";
  EXPECT_EQ(InputControl::ApplyDeadzone({1, 0}, 1), Vector2(0, 0)) << "no range left";
  EXPECT_EQ(InputControl::ApplyDeadzone({0.5f, 0}, 0), Vector2(0.5f, 0));
}

}  // namespace
