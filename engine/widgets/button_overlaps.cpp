#include "engine/widgets/button_overlaps.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"

namespace engine {

namespace {
struct Placed {
  const GameObject* obj;
  Rect rect;  // canvas units
};

void Walk(const GameObject& obj, const CanvasSpace& space, std::vector<Placed>& buttons, std::vector<Placed>& shields) {
  const bool isRoot = &obj == &space.canvas->gameObject();
  if (!isRoot && obj.GetComponent<Canvas>()) return;  // checked as a canvas of its own
  if (!isRoot) {
    const Rect r = LocalRectOf(obj, space);
    const Image* im = obj.GetComponent<Image>();
    if (im && im->raycastTarget) shields.push_back({&obj, r});
    const Button* b = obj.GetComponent<Button>();
    if (b && b->interactable) buttons.push_back({&obj, r});
  }
  for (const Transform* child : obj.transform().children()) Walk(child->gameObject(), space, buttons, shields);
}

bool IsAbove(const GameObject& upper, const GameObject& obj) {
  for (const Transform* t = obj.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &upper) return true;
  return false;
}

// A branch the game shows and hides as a whole: hidden in the scene, or
// faded in and out by a canvas group of its own.
bool Switched(const GameObject& o) { return !o.activeSelf() || o.GetComponent<CanvasGroup>(); }

// The two objects below the nearest common ancestor on the way to `a` and to
// `b`: both switched means the game shows one of them or the other (a
// tutorial's messages, two styles of one panel, each character's controls).
bool Alternatives(const GameObject& a, const GameObject& b) {
  for (const Transform* ta = &a.transform(); ta; ta = ta->parent())
    for (const Transform* tb = &b.transform(); tb; tb = tb->parent())
      if (ta != tb && ta->parent() && ta->parent() == tb->parent())
        return Switched(ta->gameObject()) && Switched(tb->gameObject());
  return false;
}

bool Intersection(const Rect& a, const Rect& b, Rect& out) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}
}  // namespace

std::vector<ButtonOverlap> FindButtonOverlaps(const World& world, Vector2 screen) {
  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases, true);
  std::vector<ButtonOverlap> found;
  std::vector<Placed> buttons, shields;
  for (const Canvas* c : canvases) {
    const CanvasSpace space = CanvasSpaceOf(*c, screen);
    buttons.clear();
    shields.clear();
    Walk(c->gameObject(), space, buttons, shields);
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const GameObject& under = *buttons[i].obj;
        const GameObject& over = *buttons[j].obj;
        Rect both;
        if (IsAbove(under, over) || !Intersection(buttons[i].rect, buttons[j].rect, both) || Alternatives(under, over))
          continue;
        const bool dialogue = std::any_of(shields.begin(), shields.end(), [&](const Placed& s) {
          return IsAbove(*s.obj, over) && s.obj != &under && !IsAbove(*s.obj, under) &&
                 Covers(s.rect, both);
        });
        if (!dialogue) found.push_back({under.Path(), over.Path()});
      }
  }
  return found;
}

}  // namespace engine
