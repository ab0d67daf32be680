#pragma once
// A game pad made in software: SDL's virtual joystick, attached as a game
// controller with SDL's standard layout. The window attaches one when a run
// script has `pad` lines, and each line moves it; SDL then reports it with
// the same controller events as a real pad, so the whole path from the
// device to the input kit's "pad:" sources is the one players use.
//
// Values are the kit's: sticks -1..1 with y up, triggers 0..1, buttons 1
// (down) or 0 (up). They are turned into SDL's raw joystick values here
// (y grows downward; a trigger at rest is the axis minimum).
#include <SDL2/SDL.h>

#include <string>
#include <string_view>

namespace app {

class VirtualPad {
 public:
  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad() { Detach(); }

  // Needs SDL's game-controller subsystem; false with the reason.
  bool Attach(std::string& why);
  void Detach();
  bool attached() const { return joystick_ != nullptr; }

  // A control by the kit's name ("a", "leftx", "righttrigger"); false for a
  // name the pad does not have.
  bool Set(std::string_view control, float value);

  // The raw joystick value SDL's standard layout reads as `value` on that axis.
  static Sint16 RawAxis(SDL_GameControllerAxis axis, float value);

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace app
