/*
 * Turns a drag into a deflection and feeds it to two input sources, one per axis. PointerDown
 * stores the origin that Drag measures from, and moves pass through SetValue, which limits the
 * length. Feed keeps value_ equal to what the sources last received.
 */
#include "engine/widgets/touch_joystick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/widgets/canvas_group.h"

namespace engine {

void TouchJoystick::Reflect(TypeBuilder<TouchJoystick>& t) {
  ZORN_FIELD(t, control);
  ZORN_FIELD(t, radius);
  t.message("SetX", &TouchJoystick::SetX);
  t.message("SetY", &TouchJoystick::SetY);
  t.message("Release", &TouchJoystick::Release);
}

void TouchJoystick::OnEnable() {
  xId_ = "touch:" + control + ".x";
  yId_ = "touch:" + control + ".y";
  // One bound axis is enough to keep quiet, since a stick may drive a single axis.
  if (!warned_ && !control.empty() && Input::hasBindings() && !Input::IsSourceBound(xId_) && !Input::IsSourceBound(yId_)) {
    warned_ = true;
    Log::Warning("TouchJoystick \"" + gameObject().Path() + "\": on-screen control \"" + control +
                 "\" is bound to no input name");
  }
}

void TouchJoystick::OnDisable() {
  touching_ = false;
  // Feeds directly because Release and SetValue both refuse once the joystick is inactive.
  if (value_ != Vector2(0, 0)) Feed({0, 0});
}

void TouchJoystick::Feed(Vector2 v) {
  value_ = v;
  Input::SetSource(xId_, v.x);
  Input::SetSource(yId_, v.y);
}

// Moves need the control to be live and every enclosing canvas group to take
// touches; letting go always works.
bool TouchJoystick::Usable() const { return isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject()); }

void TouchJoystick::SetValue(Vector2 v) {
  if (!Usable() || !std::isfinite(v.x) || !std::isfinite(v.y)) return;
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Scaling keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8), while shorter vectors
  // pass unchanged.
  if (len > 1) v /= len;
  Feed(v);
}

void TouchJoystick::Release() {
  touching_ = false;
  if (isActiveAndEnabled()) Feed({0, 0});
}

void TouchJoystick::PointerDown(Vector2 screen) {
  if (!Usable()) return;
  touching_ = true;
  origin_ = screen;
  Feed({0, 0});
}

void TouchJoystick::Drag(Vector2 screen) {
  // Drags without an accepted PointerDown are ignored, and a zero radius never reaches the
  // division. With radius 100, a drag of 50 to the right gives (0.5, 0).
  if (!touching_ || radius <= 0) return;
  SetValue((screen - origin_) / radius);
}

}  // namespace engine
