#pragma once
// A push button widget. A click does nothing unless the button's object is
// active, the component enabled and the button interactable; then onClick
// runs its scene calls and its run-time listeners in order.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  static void Reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  Event onClick;

  // Returns whether the click was taken.
  bool Click();
};

}  // namespace engine
