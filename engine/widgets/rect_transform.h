#pragma once
// Where a widget sits on its canvas. Its rectangle is made from its parent's
// rectangle: the nearest ancestor's RectTransform, or the whole canvas.
//
//   anchorMin, anchorMax  fractions of the parent's rectangle, (0, 0) its
//                         bottom-left and (1, 1) its top-right corner; equal
//                         anchors pin the widget to a point, different ones
//                         stretch it with the parent
//   sizeDelta             added to the stretch between the anchors (with
//                         equal anchors it is the widget's size)
//   pivot                 a point of the widget as fractions of its own size
//   anchoredPosition      where the pivot sits, from the point of the anchor
//                         rectangle that the pivot picks
//
// Units are canvas units (reference pixels under a scaler), y up. An object
// on a canvas without a RectTransform takes its parent's rectangle.
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";
  static void Reflect(TypeBuilder<RectTransform>& t);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rectangle within a parent rectangle (same units).
  Rect RectIn(const Rect& parent) const;
  // The anchoredPosition that puts the pivot at `point` of the parent's space.
  Vector2 AnchoredPositionFor(Vector2 point, const Rect& parent) const;

  // Puts the pivot at a viewport point of the screen ((0, 0) bottom-left,
  // (1, 1) top-right), as the crosshair and markers do with a camera's
  // world-to-viewport point. Uses the application's screen size.
  void SetViewportPosition(Vector2 viewport);
  void SetViewportPosition(Vector2 viewport, Vector2 screen);

  // Anchors within [0, 1] and not crossed, every value finite.
  std::string CheckFields() const override;
};

}  // namespace engine
