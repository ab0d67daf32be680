#pragma once
// Where a finger lands: the widgets that take a touch, in the order the
// screen draws them (the last one drawn is on top). The window's pointer and
// a script's `tap` both ask this one list, so a covered button is as covered
// for a test as it is for a player.
//
// Every active, enabled canvas in sorting order (equal orders in scene
// order) contributes, object by object as drawn: a raycast-target image
// shields what lies behind it, then the joystick, the touch button and the
// enabled button of the object. A canvas group with alpha 0 hides its part;
// one with `blocksTouches` false lets touches through it.
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class Component;
class Canvas;
class GameObject;
class World;

enum class TouchHitKind { Shield, Button, TouchButton, Joystick };

struct TouchHit {
  Rect rect;  // screen points, y up
  TouchHitKind kind = TouchHitKind::Shield;
  Ref<Component> widget;
};

// Fills `out` (cleared first) for a screen of `screen` pixels; `canvases` is
// scratch space, so a caller that keeps both allocates nothing once warm.
void CollectTouchHits(const World& world, Vector2 screen, std::vector<Canvas*>& canvases, std::vector<TouchHit>& out);

// The topmost hit at `point` (screen points, y up), or nullptr.
const TouchHit* TopTouchHit(const std::vector<TouchHit>& hits, Vector2 point);

// Screen pixels per canvas unit of the topmost active canvas (1 without
// one): how a point given in the scenes' canvas units reaches the screen.
float CanvasUnitScale(const World& world, Vector2 screen);

}  // namespace engine
