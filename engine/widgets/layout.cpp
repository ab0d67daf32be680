/*
 * Finds an object's canvas by walking up its parents, works out that canvas's size in its own
 * units, then resolves rectangles from the canvas down to the object. Nothing is cached, so each
 * query repeats the walk.
 */
#include "engine/widgets/layout.h"

#include "engine/core/game_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/rect_transform.h"

namespace engine {

const Canvas* CanvasOf(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

// With the default scaler a 3840x2160 screen gives scale 2 and a 1920x1080 rectangle.
CanvasSpace CanvasSpaceOf(const Canvas& canvas, Vector2 screen) {
  CanvasSpace s;
  s.canvas = &canvas;
  if (const auto* scaler = canvas.gameObject().GetComponent<CanvasScaler>()) s.scale = scaler->ScaleFor(screen);
  s.rect = {0, 0, screen.x / s.scale, screen.y / s.scale};
  return s;
}

CanvasSpace CanvasSpaceOf(const GameObject& obj, Vector2 screen) {
  const Canvas* c = CanvasOf(obj);
  return c ? CanvasSpaceOf(*c, screen) : CanvasSpace{};
}

// Recursion climbs to the canvas object and applies each RectTransform on the way back. The canvas
// object's own RectTransform is ignored, since it takes the whole canvas rectangle.
Rect LocalRectOf(const GameObject& obj, const CanvasSpace& space) {
  if (!space.canvas || &obj == &space.canvas->gameObject()) return space.rect;
  const Transform* parent = obj.transform().parent();
  const Rect parentRect = parent ? LocalRectOf(parent->gameObject(), space) : space.rect;
  const auto* rt = obj.GetComponent<RectTransform>();
  return rt ? rt->RectIn(parentRect) : parentRect;
}

Rect ScreenRectOf(const GameObject& obj, Vector2 screen) {
  const CanvasSpace space = CanvasSpaceOf(obj, screen);
  if (!space.canvas) return {};
  return ToScreen(LocalRectOf(obj, space), space.scale);
}

}  // namespace engine
