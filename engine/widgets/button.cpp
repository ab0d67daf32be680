#include "engine/widgets/button.h"

#include "engine/core/reflect.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
