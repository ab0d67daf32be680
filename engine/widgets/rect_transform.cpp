/*
 * Converts between anchors and rectangles in canvas units. RectIn and AnchoredPositionFor share
 * AnchorReference, so a position computed by one lands where the other draws it.
 * SetViewportPosition goes through layout to get the parent's rectangle and changes only
 * anchoredPosition.
 */
#include "engine/widgets/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/services/application.h"
#include "engine/widgets/layout.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  ZORN_FIELD(t, anchorMin);
  ZORN_FIELD(t, anchorMax);
  ZORN_FIELD(t, pivot);
  ZORN_FIELD(t, anchoredPosition);
  ZORN_FIELD(t, sizeDelta);
}

namespace {
// The point of the anchor rectangle that the pivot picks.
Vector2 AnchorReference(const RectTransform& r, const Rect& parent) {
  const Vector2 lo = parent.PointAt(r.anchorMin), hi = parent.PointAt(r.anchorMax);
  return lo + (hi - lo) * r.pivot;
}
}  // namespace

// In a 1920x1080 parent at the origin, anchors (0, 0) to (1, 1) with sizeDelta (-20, -20) and a
// centred pivot give size 1900x1060 and corner (10, 10), a margin of 10 all round.
Rect RectTransform::RectIn(const Rect& parent) const {
  const Vector2 size = (anchorMax - anchorMin) * parent.size() + sizeDelta;
  const Vector2 corner = AnchorReference(*this, parent) + anchoredPosition - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

Vector2 RectTransform::AnchoredPositionFor(Vector2 point, const Rect& parent) const {
  return point - AnchorReference(*this, parent);
}

void RectTransform::SetViewportPosition(Vector2 viewport) {
  SetViewportPosition(viewport, Vector2(Application::screenWidth(), Application::screenHeight()));
}

void RectTransform::SetViewportPosition(Vector2 viewport, Vector2 screen) {
  if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y)) return;
  const CanvasSpace space = CanvasSpaceOf(gameObject(), screen);
  if (!space.canvas) return;
  const Transform* parent = transform().parent();
  // The parent's rectangle must come from the same space as the target point, or the subtraction
  // would mix units.
  const Rect parentRect = parent ? LocalRectOf(parent->gameObject(), space) : space.rect;
  anchoredPosition = AnchoredPositionFor(viewport * space.rect.size(), parentRect);
}

// Finiteness is tested first because NaN would slip through the range comparisons below. The pivot
// has no range limit.
std::string RectTransform::CheckFields() const {
  for (const Vector2* v : {&anchorMin, &anchorMax, &pivot, &anchoredPosition, &sizeDelta})
    if (!std::isfinite(v->x) || !std::isfinite(v->y)) return "values must be finite numbers";
  for (const Vector2* a : {&anchorMin, &anchorMax})
    if (a->x < 0 || a->x > 1 || a->y < 0 || a->y > 1)
      return std::string(a == &anchorMin ? "anchorMin" : "anchorMax") + " must lie within [0, 1] on both axes";
  if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) return "anchorMin must not exceed anchorMax";
  return {};
}

}  // namespace engine
