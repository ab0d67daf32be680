/*
 * Guards a click event behind a check of the button's own state and its canvas groups, made afresh
 * on each click.
 */
#include "engine/widgets/button.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/widgets/canvas_group.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  ZORN_FIELD(t, interactable);
  ZORN_FIELD(t, onClick);
  ZORN_FIELD(t, normalColor);
  ZORN_FIELD(t, highlightedColor);
  ZORN_FIELD(t, pressedColor);
  ZORN_FIELD(t, disabledColor);
}

bool Button::IsInteractable() const {
  return isActiveAndEnabled() && interactable && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Click() {
  // Refusal comes before Invoke, so no listener runs and the caller gets false.
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
