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
  // Headless runs draw nothing, so there they stay as they are for scripts.
  const bool shown = !Application::windowed() || Application::debugView();
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksTouches = shown;
  group->interactable = true;
}

}  // namespace engine
