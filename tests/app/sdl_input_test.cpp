// SDL events into the kit by the shipped bindings, with events built by hand.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/sdl_input.h"
#include "engine/core/world.h"
#include "engine/input/bindings.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The event starts zeroed and gets just the fields that matter here. Keys are given by scancode,
// the position on the keyboard, so the layout in use plays no part.
SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID in which; the
// default of 0 stands for an ordinary mouse.
SDL_Event Motion(int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.which = which;
  return e;
}
SDL_Event Mouse(Uint8 button, bool down, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  return e;
}
// SDL marks a wheel that reports the opposite direction as flipped, and its value has to be
// negated to get the usual meaning.
SDL_Event Wheel(int y, bool flipped) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}
// The raw value runs from -32768 to 32767, so the negative end reaches one step further than the
// positive one.
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}
SDL_Event PadButton(SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Holds the world whose frames turn fed events into input state. The bindings are loaded from the
// shipped file for each test, so a changed binding there can fail these tests.
class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Input::LoadBindings(ZORN_SOURCE_DIR "/assets/input/bindings.json"));
  }
  // Feeds all the events before a single frame, so they count as having happened in the same one.
  void Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) app::FeedSdlEvent(e);
    w.Frame(kFrame);
  }
  World w;
};

// One row of the table: events fed together, and the condition that must hold after the next
// frame.
struct MappingCase {
  const char* what;
  std::vector<SDL_Event> events;
  std::function<bool()> holds;
};

TEST_F(SdlInput, DesktopAndPadEventsFeedTheBoundNames) {
  const MappingCase cases[] = {
      {"W moves forward", {Key(SDL_SCANCODE_W, true)}, [] { return Input::GetButtonDown("Forward"); }},
      {"R reloads", {Key(SDL_SCANCODE_R, true)}, [] { return Input::GetButtonDown("Reload"); }},
      {"7 selects weapon 7", {Key(SDL_SCANCODE_7, true)}, [] { return Input::GetButtonDown("Select Weapon 7"); }},
      {"0 selects weapon 0", {Key(SDL_SCANCODE_0, true)}, [] { return Input::GetButtonDown("Select Weapon 0"); }},
      {"D eases Horizontal", {Key(SDL_SCANCODE_D, true)},
       [] { return Input::GetAxisRaw("Horizontal") == 1 && Input::GetAxis("Horizontal") < 1; }},
      {"the Back key is Escape", {Key(SDL_SCANCODE_AC_BACK, true)}, [] { return Input::GetKeyDown("Escape"); }},
      {"Escape opens the kit menu", {Key(SDL_SCANCODE_ESCAPE, true)}, [] { return Input::GetButtonDown("Main Menu"); }},
      {"Tab pauses", {Key(SDL_SCANCODE_TAB, true)}, [] { return Input::GetButtonDown("Pause"); }},
      {"F1 asks for help", {Key(SDL_SCANCODE_F1, true)}, [] { return Input::GetButtonDown("Help"); }},
      {"Left Ctrl crouches", {Key(SDL_SCANCODE_LCTRL, true)}, [] { return Input::GetButtonDown("Crouch"); }},
      {"X goes prone", {Key(SDL_SCANCODE_X, true)}, [] { return Input::GetButtonDown("Prone"); }},
      {"V is melee", {Key(SDL_SCANCODE_V, true)}, [] { return Input::GetButtonDown("Melee Attack"); }},
      {"C toggles the camera", {Key(SDL_SCANCODE_C, true)}, [] { return Input::GetButtonDown("Toggle Camera"); }},
      {"Z toggles dead-zone aiming", {Key(SDL_SCANCODE_Z, true)},
       [] { return Input::GetButtonDown("Toggle Deadzone Aiming"); }},
      {"H holsters", {Key(SDL_SCANCODE_H, true)}, [] { return Input::GetButtonDown("Holster Weapon"); }},
      {"F2 opens the kit menu", {Key(SDL_SCANCODE_F2, true)}, [] { return Input::GetButtonDown("Main Menu"); }},
      {"the middle button toggles the camera", {Mouse(SDL_BUTTON_MIDDLE, true)},
       [] { return Input::GetButtonDown("Toggle Camera"); }},
      {"left button fires", {Mouse(SDL_BUTTON_LEFT, true)}, [] { return Input::GetButtonDown("Fire"); }},
      {"right button aims", {Mouse(SDL_BUTTON_RIGHT, true)}, [] { return Input::GetButtonDown("Zoom"); }},
      {"mouse motion is summed, y up", {Motion(30, 5), Motion(20, 5)},
       [] { return Input::GetAxisRaw("Mouse X") == 5.0f && Input::GetAxisRaw("Mouse Y") == -1.0f; }},
      {"touch-made mouse events are left alone", {Motion(30, 0, SDL_TOUCH_MOUSEID), Mouse(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID)},
       [] { return Input::GetAxisRaw("Mouse X") == 0 && !Input::GetButton("Fire"); }},
      {"wheel up", {Wheel(2, false)}, [] { return Input::GetAxis("Mouse Scroll Wheel") > 0.19f; }},
      {"flipped wheel", {Wheel(1, true)}, [] { return Input::GetAxis("Mouse Scroll Wheel") < -0.09f; }},
      {"right trigger", {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)},
       [] { return Input::GetAxisRaw("Xbox R Trigger") == 1; }},
      {"left stick up is forward", {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)},
       [] { return Input::GetAxis("Joystick Move Y") == 1 && Input::GetAxisRaw("Vertical") == 1; }},
      {"right stick right looks right", {PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 16384)},
       [] { return Input::GetAxis("Joystick Look X") > 0.49f; }},
      {"pad A jumps", {PadButton(SDL_CONTROLLER_BUTTON_A, true)}, [] { return Input::GetButtonDown("Jump"); }},
      {"d-pad right", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
       [] { return Input::GetAxis("Xbox Dpad X") == 1; }},
      {"d-pad up and down cancel", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true), PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)},
       [] { return Input::GetAxis("Xbox Dpad Y") == 0; }},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Input::ReleaseDevice("key");
    Input::ReleaseDevice("mouse");
    Input::ReleaseDevice("pad");
    w.Frame(kFrame);
    w.Frame(kFrame);
    for (const SDL_Event& e : c.events) app::FeedSdlEvent(e);
    w.Frame(kFrame);
    EXPECT_TRUE(c.holds());
  }
}

TEST_F(SdlInput, KeyRepeatsAreNoNewPresses) {
  Feed({Key(SDL_SCANCODE_SPACE, true)});
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  // The second true marks a repeat: the button stays held but must not report a second press.
  Feed({Key(SDL_SCANCODE_SPACE, true, true)});
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  // The release and the late repeat fall into one frame. If the repeat were taken as a press, the
  // key would be held again with no release to follow.
  Feed({Key(SDL_SCANCODE_SPACE, false), Key(SDL_SCANCODE_SPACE, true, true)});
  EXPECT_TRUE(Input::GetButtonUp("Jump")) << "a stray repeat after the release holds nothing";
}

TEST_F(SdlInput, OnAPhoneTheMouseIsAFingerAndOnlyTheScreenTakesIt) {
  // The locking flag is the only thing that differs between the two halves of the test, so it
  // decides whether mouse events count as a finger.
  Cursor::SetLockingAllowed(false);
  // Over the 3D view a finger neither looks, fires nor scrolls; keys and pads still count.
  Feed({Motion(40, -10), Mouse(SDL_BUTTON_LEFT, true), Wheel(2, false), Key(SDL_SCANCODE_SPACE, true),
        PadButton(SDL_CONTROLLER_BUTTON_B, true)});
  EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), 0);
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_EQ(Input::GetAxisRaw("Mouse Scroll Wheel"), 0);
  // The key and the pad button came in the same batch as the finger's events, so just the mouse
  // part was left out.
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Crouch"));
  // On the desktop the same events are the mouse's.
  Cursor::SetLockingAllowed(true);
  Feed({Motion(40, -10), Mouse(SDL_BUTTON_LEFT, true)});
  // The usual scale of 0.1 applies again: 40 gives 4.0, and -10, which is upwards in SDL, gives
  // 1.0.
  EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 4.0f);
  EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), 1.0f);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
}

// After the focus is lost, the key and button releases may go to another window, so held ones have
// to be let go of here or they would stick.
TEST_F(SdlInput, LosingFocusOrThePadLetsGo) {
  Feed({Key(SDL_SCANCODE_W, true), Mouse(SDL_BUTTON_LEFT, true), PadButton(SDL_CONTROLLER_BUTTON_A, true)});
  Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(Input::GetButtonUp("Forward"));
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  // The pad is not tied to the focus: Jump, held by its A button, outlasts the loss and ends only
  // when the pad is removed.
  EXPECT_TRUE(Input::GetButton("Jump"));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  Feed({removed});
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

// The key and pad names the events give are the names the bindings accept.
TEST(SdlInputNames, EveryNameTheEventsGiveIsASourceTheBindingsTake) {
  // A set, because several scancodes can give one name: the Back key and Escape both give
  // "Escape".
  std::set<std::string> fromEvents;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    // A null name means that the scancode has none; it is skipped.
    if (const char* n = app::KeyNameOf(static_cast<SDL_Scancode>(sc))) {
      fromEvents.insert(n);
      EXPECT_EQ(ClassifySource(std::string("key:") + n), SourceKind::Button) << n;
    }
  }
  // Both iterators have to come from the same container, so KeyNames must return a reference and
  // not a copy.
  const std::set<std::string> known(KeyNames().begin(), KeyNames().end());
  // Equality checks both directions: no event gives an unknown name, and no known name is without
  // a key.
  EXPECT_EQ(fromEvents, known) << "every key the bindings may name can be pressed";
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    if (const char* n = app::PadButtonNameOf(static_cast<Uint8>(b))) {
      EXPECT_EQ(ClassifySource(std::string("pad:") + n), SourceKind::Button) << n;
    }
  }
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    const char* n = app::PadAxisNameOf(static_cast<Uint8>(a));
    // Unlike buttons, every axis must have a name. The check is fatal because the next line builds
    // a string from the pointer.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(ClassifySource(std::string("pad:") + n), SourceKind::Axis) << n;
  }
}

}  // namespace
