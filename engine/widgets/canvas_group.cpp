/*
 * Answers for any object how the groups around it combine, by walking from the object up through
 * its parents to the root. Both queries are static and recomputed on each call, so a changed field
 * counts at once.
 */
#include "engine/widgets/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  ZORN_FIELD(t, alpha);
  ZORN_FIELD(t, interactable);
  ZORN_FIELD(t, blocksTouches);
}

namespace {
// The walk doesn't stop at a canvas. Disabled groups and those awaiting destruction are skipped,
// as if absent.
template <class F>
void ForEachGroup(const GameObject& obj, F&& f) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->destroyPending()) f(*g);
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
  bool allowed = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) { allowed = allowed && g.interactable && g.blocksTouches; });
  return allowed;
}

// Each alpha is clamped before multiplying, so 0.5 under 1.5 gives 0.5, not 0.75. With no groups
// the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
  float a = 1;
  ForEachGroup(obj, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

}  // namespace engine
