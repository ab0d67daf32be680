#include "engine/widgets/button.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/widgets/canvas_group.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("normalColor", &Button::normalColor)
      .field("highlightedColor", &Button::highlightedColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor);
}

bool Button::IsInteractable() const {
  return isActiveAndEnabled() && interactable && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
