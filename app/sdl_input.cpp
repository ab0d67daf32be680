/*
 * Translates SDL events into the engine's named input sources, such as "key:Space" or "pad:lefty",
 * each with a float value. FeedSdlEvent is the entry: it picks the device by event type, looks the
 * control up in a name table and passes both to Feed, which calls Input::SetSource. Controls
 * without a name are reported as not handled. Device removal and loss of focus release whole
 * devices instead of single controls.
 */
#include "app/sdl_input.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/input/cursor.h"
#include "engine/input/input.h"

namespace app {
namespace {

using engine::Input;

// Builds the id on the stack, so no string is allocated for each event.
void Feed(const char* device, const char* control, float value) {
  char id[64];
  // snprintf returns the length it needed, so 64 or more means the id was cut; such an id is
  // dropped, as it would name another source.
  const int n = std::snprintf(id, sizeof id, "%s:%s", device, control);
  if (n > 0 && n < static_cast<int>(sizeof id)) Input::SetSource(std::string_view(id, n), value);
}

// Whether a mouse event is the mouse's own: not made from a touch, and not
// a finger's stand-in on a phone.
bool OwnMouse(Uint32 which) { return which != SDL_TOUCH_MOUSEID && engine::Cursor::lockingAllowed(); }

const char* MouseButtonName(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "left";
    case SDL_BUTTON_RIGHT: return "right";
    case SDL_BUTTON_MIDDLE: return "middle";
    default: return nullptr;
  }
}

float PadAxisValue(Uint8 axis, Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 is slightly below -1, hence the clamp.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // SDL's stick y grows downward; ours grows upward.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
  return v;
}

}  // namespace

// Scancodes stand for key positions, not printed letters, so names follow the US layout on every
// keyboard. Returns null for a key without a name.
const char* KeyNameOf(SDL_Scancode sc) {
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* const kFunction[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // SDL numbers the letters in one unbroken run, so the offset from A is the table index.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  // SDL places 0 after 9, so the table ends with "0": the offset of key 0 is 9.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return kDigits[sc - SDL_SCANCODE_1];
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kFunction[sc - SDL_SCANCODE_F1];
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    // The Android back button arrives as this scancode and so acts as Escape.
    case SDL_SCANCODE_AC_BACK: return "Escape";
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_RETURN: return "Return";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_LSHIFT: return "Left Shift";
    case SDL_SCANCODE_RSHIFT: return "Right Shift";
    case SDL_SCANCODE_LCTRL: return "Left Ctrl";
    case SDL_SCANCODE_RCTRL: return "Right Ctrl";
    case SDL_SCANCODE_LALT: return "Left Alt";
    case SDL_SCANCODE_RALT: return "Right Alt";
    case SDL_SCANCODE_UP: return "Up";
    case SDL_SCANCODE_DOWN: return "Down";
    case SDL_SCANCODE_LEFT: return "Left";
    case SDL_SCANCODE_RIGHT: return "Right";
    case SDL_SCANCODE_INSERT: return "Insert";
    case SDL_SCANCODE_DELETE: return "Delete";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_END: return "End";
    case SDL_SCANCODE_PAGEUP: return "Page Up";
    case SDL_SCANCODE_PAGEDOWN: return "Page Down";
    case SDL_SCANCODE_LEFTBRACKET: return "Left Bracket";
    case SDL_SCANCODE_RIGHTBRACKET: return "Right Bracket";
    case SDL_SCANCODE_BACKSLASH: return "Backslash";
    case SDL_SCANCODE_GRAVE: return "Backquote";
    case SDL_SCANCODE_MINUS: return "Minus";
    case SDL_SCANCODE_EQUALS: return "Equals";
    case SDL_SCANCODE_COMMA: return "Comma";
    case SDL_SCANCODE_PERIOD: return "Period";
    case SDL_SCANCODE_SLASH: return "Slash";
    case SDL_SCANCODE_SEMICOLON: return "Semicolon";
    case SDL_SCANCODE_APOSTROPHE: return "Apostrophe";
    case SDL_SCANCODE_CAPSLOCK: return "Caps Lock";
    case SDL_SCANCODE_KP_ENTER: return "Keypad Enter";
    case SDL_SCANCODE_KP_PLUS: return "Keypad Plus";
    case SDL_SCANCODE_KP_MINUS: return "Keypad Minus";
    default: return nullptr;
  }
}

// These names are the part after "pad:" in a source id, so scripts and bindings must spell them
// the same way.
const char* PadButtonNameOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "a";
    case SDL_CONTROLLER_BUTTON_B: return "b";
    case SDL_CONTROLLER_BUTTON_X: return "x";
    case SDL_CONTROLLER_BUTTON_Y: return "y";
    case SDL_CONTROLLER_BUTTON_BACK: return "back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "guide";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftstick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightstick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftshoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightshoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpup";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpdown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpleft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpright";
    default: return nullptr;
  }
}

const char* PadAxisNameOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "leftx";
    case SDL_CONTROLLER_AXIS_LEFTY: return "lefty";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "rightx";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "righty";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "lefttrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "righttrigger";
    default: return nullptr;
  }
}

// Returns true when the event was taken as input, false when it means nothing here and the caller
// may use it.
bool FeedSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The first key-down has already set the source to 1; repeats from holding the key are
      // swallowed.
      if (e.key.repeat) return true;
      const char* name = KeyNameOf(e.key.keysym.scancode);
      if (!name) return false;
      Feed("key", name, e.type == SDL_KEYDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (!OwnMouse(e.motion.which)) return false;
      // Motion is the relative movement of this event, not the cursor position.
      Feed("mouse", "x", static_cast<float>(e.motion.xrel));
      // SDL counts y downward, so moving the mouse up by 5 gives yrel -5 and feeds +5.
      Feed("mouse", "y", static_cast<float>(-e.motion.yrel));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!OwnMouse(e.button.which)) return false;
      const char* name = MouseButtonName(e.button.button);
      if (!name) return false;
      Feed("mouse", name, e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (!OwnMouse(e.wheel.which)) return false;
      const float notches = static_cast<float>(e.wheel.y);
      // Flipped means the system has reversed the scroll direction; negating undoes it, so the
      // sign means the same on every machine.
      Feed("mouse", "wheel", e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const char* name = PadAxisNameOf(e.caxis.axis);
      if (!name) return false;
      Feed("pad", name, PadAxisValue(e.caxis.axis, e.caxis.value));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = PadButtonNameOf(e.cbutton.button);
      if (!name) return false;
      Feed("pad", name, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // SDL sends button and axis events only for opened controllers. In this event which is a
      // device index; in the removal event it is an instance id, hence the different lookup there.
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      // Source ids carry no pad number, so taking away one pad releases the shared "pad" device.
      Input::ReleaseDevice("pad");
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      // A key or button let go while another window has the focus may send no release here, and
      // would otherwise seem held. Pads are left alone.
      Input::ReleaseDevice("key");
      Input::ReleaseDevice("mouse");
      return true;
    default:
      return false;
  }
}

}  // namespace app
