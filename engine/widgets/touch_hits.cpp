#include "engine/widgets/touch_hits.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

namespace engine {

namespace {
void SortedActiveCanvases(const World& world, std::vector<Canvas*>& canvases) {
  canvases.clear();
  world.FindObjectsOfType(canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(), [](const Canvas* c) { return !c->isActiveAndEnabled(); }),
                 canvases.end());
}

// `owner` is the nearest enabled button at or above `obj`: a picture or label
// drawn on a button is part of it, so a press there presses the button.
void Collect(const GameObject& obj, const Rect& parent, float alpha, bool blocks, const CanvasSpace& space,
             const Button* owner, std::vector<TouchHit>& out) {
  const bool isRoot = &obj == &space.canvas->gameObject();
  if (!isRoot && obj.GetComponent<Canvas>()) return;  // a nested canvas is a canvas of its own
  const auto* rt = obj.GetComponent<RectTransform>();
  const Rect local = isRoot ? space.rect : rt ? rt->RectIn(parent) : parent;
  for (const auto& c : obj.components())
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
      alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      blocks = blocks && g->blocksTouches;
    }
  if (alpha <= 0.001f) return;
  const Rect r = ToScreen(local, space.scale);
  const Button* own = obj.GetComponent<Button>();
  if (own && !own->enabled()) own = nullptr;
  if (own) owner = own;
  if (blocks) {
    for (const auto& comp : obj.components()) {
      Component* c = comp.get();
      if (!c->enabled()) continue;
      if (auto* im = dynamic_cast<Image*>(c)) {
        if (!im->raycastTarget) continue;
        if (owner) out.push_back({r, TouchHitKind::Button, Ref<Component>(const_cast<Button*>(owner))});
        else out.push_back({r, TouchHitKind::Shield, Ref<Component>(im)});
      } else if (auto* j = dynamic_cast<TouchJoystick*>(c)) {
        out.push_back({r, TouchHitKind::Joystick, Ref<Component>(j)});
      } else if (auto* tb = dynamic_cast<TouchButton*>(c)) {
        out.push_back({r, TouchHitKind::TouchButton, Ref<Component>(tb)});
      }
    }
    if (own) out.push_back({r, TouchHitKind::Button, Ref<Component>(const_cast<Button*>(own))});
  }
  for (const Transform* child : obj.transform().children()) {
    const GameObject& co = child->gameObject();
    if (co.activeSelf()) Collect(co, local, alpha, blocks, space, owner, out);
  }
}
}  // namespace

void CollectTouchHits(const World& world, Vector2 screen, std::vector<Canvas*>& canvases, std::vector<TouchHit>& out) {
  out.clear();
  SortedActiveCanvases(world, canvases);
  for (const Canvas* c : canvases) {
    const CanvasSpace space = CanvasSpaceOf(*c, screen);
    Collect(c->gameObject(), space.rect, 1, true, space, nullptr, out);
  }
}

const TouchHit* TopTouchHit(const std::vector<TouchHit>& hits, Vector2 point) {
  for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    if (it->rect.Contains(point) && it->widget) return &*it;
  return nullptr;
}

float CanvasUnitScale(const World& world, Vector2 screen) {
  std::vector<Canvas*> canvases;
  SortedActiveCanvases(world, canvases);
  return canvases.empty() ? 1.0f : CanvasSpaceOf(*canvases.back(), screen).scale;
}

}  // namespace engine
