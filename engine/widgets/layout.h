#pragma once
// Canvas layout: where each widget lands on the screen. Screen points are
// pixels with y up from the bottom-left corner, the same for every canvas;
// the window flips them for drawing.
//
// A widget belongs to the nearest canvas at or above it; that canvas covers
// the whole screen, in canvas units (screen pixels divided by its scaler's
// scale). Layout is computed when asked, from the current screen size, so a
// resized window keeps every widget in its place relative to its anchors.
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class Canvas;
class GameObject;

struct CanvasSpace {
  const Canvas* canvas = nullptr;  // none: the object is on no canvas
  float scale = 1;                 // screen pixels per canvas unit
  Rect rect;                       // the canvas in its own units, from (0, 0)
};

// The nearest canvas at or above `obj` (active or not), or nullptr.
const Canvas* CanvasOf(const GameObject& obj);
CanvasSpace CanvasSpaceOf(const GameObject& obj, Vector2 screen);
CanvasSpace CanvasSpaceOf(const Canvas& canvas, Vector2 screen);

// `obj`'s rectangle in canvas units; the canvas rectangle off the canvas.
Rect LocalRectOf(const GameObject& obj, const CanvasSpace& space);
// `obj`'s rectangle in screen points (empty off every canvas).
Rect ScreenRectOf(const GameObject& obj, Vector2 screen);
inline Rect ToScreen(const Rect& r, float scale) { return {r.x * scale, r.y * scale, r.width * scale, r.height * scale}; }

}  // namespace engine
