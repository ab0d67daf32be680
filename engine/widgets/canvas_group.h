#pragma once
// Settings shared by every widget below this object: the opacity the window
// multiplies in, whether the widgets take clicks, and whether they catch
// touches at all (a group that does not block touches lets them pass
// through to whatever lies behind).
//
// A button takes a click only when every enabled group on its object and
// its ancestors is interactable and blocks touches.
#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  static void Reflect(TypeBuilder<CanvasGroup>& t);

  float alpha = 1;
  bool interactable = true;
  bool blocksTouches = true;

  // Whether the groups enclosing `obj` (its own included) let it take clicks.
  static bool AllowsInteraction(const GameObject& obj);
  // The product of the enclosing groups' alphas, clamped to [0, 1].
  static float EffectiveAlpha(const GameObject& obj);
};

}  // namespace engine
