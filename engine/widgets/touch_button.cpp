/*
 * Turns touches and script messages into an input source held at 1 or 0. Presses and releases go
 * through Feed, which keeps pressed_ in step with the source.
 */
#include "engine/widgets/touch_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/widgets/canvas_group.h"

namespace engine {

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
  ZORN_FIELD(t, control);
  t.message("PointerDown", &TouchButton::PointerDown);
  t.message("PointerUp", &TouchButton::PointerUp);
  t.message("Tap", &TouchButton::Tap);
}

void TouchButton::OnEnable() {
  sourceId_ = "touch:" + control;
  // Without any bindings every control would look unbound, so the check waits for them. warned_
  // limits the warning to one per button, however often it is enabled.
  if (!warned_ && !control.empty() && Input::hasBindings() && !Input::IsSourceBound(sourceId_)) {
    warned_ = true;
    Log::Warning("TouchButton \"" + gameObject().Path() + "\": on-screen control \"" + control +
                 "\" is bound to no input name");
  }
}

void TouchButton::OnDisable() {
  if (pressed_) Feed(false);
}

void TouchButton::Feed(bool down) {
  pressed_ = down;
  Input::SetSource(sourceId_, down ? 1.0f : 0.0f);
}

// Presses need the control to be live and every enclosing canvas group to
// take touches; letting go always works.
bool TouchButton::Usable() const { return isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject()); }

void TouchButton::PointerDown() {
  if (Usable() && !pressed_) Feed(true);
}

// Usable is not asked here: a canvas group switched off during a press would otherwise leave the
// source held.
void TouchButton::PointerUp() {
  if (pressed_) Feed(false);
}

// A tap on a button already held also ends that hold.
void TouchButton::Tap() {
  if (!Usable()) return;
  Feed(true);
  Feed(false);
}

}  // namespace engine
