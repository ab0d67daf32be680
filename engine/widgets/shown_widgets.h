#pragma once
// What the screen shows, element by element: for each canvas at the top
// (not nested in another), the topmost objects that draw something (a text
// with words, a visible image, a button, a touch button or a stick), each
// with its children counted as part of it. Full-screen layers (fades,
// dimmers) are no elements; hidden objects and parts faded out by a canvas
// group are skipped. Rectangles come from the same layout the window draws
// and hit-tests with.
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class Canvas;
class GameObject;
class World;

struct ShownWidget {
  const GameObject* object = nullptr;  // valid until the scene changes
  Rect rect;                           // screen points, y up
};

// Fills `out` (cleared first) for a screen of `screen` pixels; `canvases` is scratch space.
void CollectShownWidgets(const World& world, Vector2 screen, std::vector<Canvas*>& canvases,
                         std::vector<ShownWidget>& out);

}  // namespace engine
