#pragma once
// An on-screen joystick of the touch controls. Its deflection, at most 1 long,
// feeds the input sources "touch:<control>.x" (right positive) and
// "touch:<control>.y" (up positive), which the input configuration binds to
// axes ("touch:Move Stick.x" -> "Joystick Move X", "Horizontal"). The window
// drives it with PointerDown/Drag/PointerUp in screen points (y up), the
// deflection being the drag from the first touch over `radius`; scripts send
// it "SetX", "SetY" (a number) and "Release". A disabled or inactive joystick
// takes no input and centres when it goes; one without a control feeds nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class TouchJoystick : public Component {
 public:
  static constexpr const char* kTypeName = "TouchJoystick";
  static void Reflect(TypeBuilder<TouchJoystick>& t);

  std::string control;  // read when the joystick is enabled
  float radius = 100;   // screen points of drag for a full deflection

  void OnEnable() override;
  void OnDisable() override;

  // Clamped to the unit circle.
  void SetValue(Vector2 v);
  void SetX(float x) { SetValue({x, value_.y}); }
  void SetY(float y) { SetValue({value_.x, y}); }
  void Release();
  Vector2 value() const { return value_; }

  void PointerDown(Vector2 screen);
  void Drag(Vector2 screen);
  void PointerUp() { Release(); }

 private:
  void Feed(Vector2 v);
  bool Usable() const;
  std::string xId_, yId_;
  Vector2 value_{0, 0};
  Vector2 origin_{0, 0};
  bool touching_ = false;
  bool warned_ = false;
};

}  // namespace engine
