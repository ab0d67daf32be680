#include "engine/widgets/debug_only.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/services/application.h"
#include "engine/widgets/canvas_group.h"

namespace engine {

void DebugOnly::Reflect(TypeBuilder<DebugOnly>&) {}

void DebugOnly::Awake() { Apply(); }

void DebugOnly::Update() { Apply(); }

void DebugOnly::Apply() {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) group = gameObject().AddComponent<CanvasGroup>();
  // Unseen, a finger passes through them (the touch list skips what does not
  // show); a press by path still lands.
  group->alpha = Application::debugView() ? 1.0f : 0.0f;
  group->blocksTouches = true;
  group->interactable = true;
}

}  // namespace engine
