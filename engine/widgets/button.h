#pragma once
// A push button widget. A click does nothing unless the button's object is
// active, the component enabled, the button interactable and every enclosing
// canvas group lets clicks through (interactable and blocking touches); then
// onClick runs its scene calls and its run-time listeners in order.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/types.h"

namespace engine {

class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  static void Reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  Event onClick;
  // Tints of the button's image by state, multiplied into its colour.
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Whether a click would be taken now.
  bool IsInteractable() const;
  // Returns whether the click was taken.
  bool Click();
};

}  // namespace engine
