/*
 * Drives an SDL virtual joystick by control name. Attach creates and opens it, Set looks a name up
 * among the buttons and then the axes and writes the raw value, and Detach closes and removes it.
 * Set returns false while nothing is attached.
 */
#include "app/virtual_pad.h"

#include <algorithm>
#include <cmath>

#include "app/sdl_input.h"

namespace app {

bool VirtualPad::Attach(std::string& why) {
  if (joystick_) return true;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    why = "the game-controller subsystem is not running";
    return false;
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  // Button indices start at 0, so the count is the last one plus 1; Set's loop covers the same
  // range.
  desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  desc.name = "zorn virtual pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) {
    why = SDL_GetError();
    return false;
  }
  // Opened here to be driven; the window opens it again as a controller
  // when SDL announces it, as it does for any pad.
  joystick_ = SDL_JoystickOpen(device);
  if (!joystick_) {
    why = SDL_GetError();
    // Without this, a device nobody holds would stay attached after the failure.
    SDL_JoystickDetachVirtual(device);
    return false;
  }
  return true;
}

void VirtualPad::Detach() {
  if (!joystick_) return;
  // The instance id has to be read before closing, which invalidates the pointer; unlike the
  // index, it stays with the device.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // The device index may have moved since it was attached: find it again.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
}

Sint16 VirtualPad::RawAxis(SDL_GameControllerAxis axis, float value) {
  if (!std::isfinite(value)) value = 0;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    // The standard layout spreads the whole raw range over 0..1.
    const float v = std::clamp(value, 0.0f, 1.0f);
    // A trigger at 0 gives -32768 and at 1 gives 32767; 0.5 lands on -0.5, which lround takes to
    // -1.
    return static_cast<Sint16>(std::lround(SDL_JOYSTICK_AXIS_MIN + v * (SDL_JOYSTICK_AXIS_MAX - SDL_JOYSTICK_AXIS_MIN)));
  }
  float v = std::clamp(value, -1.0f, 1.0f);
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
  // A stick at 0.5 gives 16384, and a y axis at 1 gives -32767; the lowest raw value, -32768, is
  // not used for sticks.
  return static_cast<Sint16>(std::lround(v * SDL_JOYSTICK_AXIS_MAX));
}

// Buttons have no middle: 0.5 and above is down. A false result can also mean that SDL refused the
// value.
bool VirtualPad::Set(std::string_view control, float value) {
  if (!joystick_) return false;
  for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b)
    if (const char* name = PadButtonNameOf(static_cast<Uint8>(b)); name && control == name)
      return SDL_JoystickSetVirtualButton(joystick_, b, value >= 0.5f ? SDL_PRESSED : SDL_RELEASED) == 0;
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    if (const char* name = PadAxisNameOf(static_cast<Uint8>(a)); name && control == name)
      return SDL_JoystickSetVirtualAxis(joystick_, a, RawAxis(static_cast<SDL_GameControllerAxis>(a), value)) == 0;
  return false;
}

}  // namespace app
