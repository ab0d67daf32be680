#pragma once
// An axis-aligned rectangle: a corner and a size. Canvas layout uses it with
// y up (x, y the bottom-left corner); the immediate-mode GUI with y down
// (x, y the top-left corner, in pixels).
#include "engine/math/types.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The point at fractions `f` of the size from the corner.
  Vector2 PointAt(Vector2 f) const { return {x + width * f.x, y + height * f.y}; }
  // Edges included, so a point on a border between two widgets hits both.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
