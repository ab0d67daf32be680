#include "engine/widgets/shown_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

namespace engine {

namespace {
bool DrawsSomething(const GameObject& o) {
  if (const auto* t = o.GetComponent<Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0) return true;
  if (const auto* i = o.GetComponent<Image>(); i && i->enabled() && i->color.a > 0) return true;
  return o.GetComponent<TouchButton>() || o.GetComponent<TouchJoystick>() || o.GetComponent<Button>();
}

void CollectShown(const GameObject& o, Vector2 screen, std::vector<ShownWidget>& out) {
  if (!o.activeInHierarchy() || CanvasGroup::EffectiveAlpha(o) <= 0) return;
  if (o.GetComponent<RectTransform>() && DrawsSomething(o)) {
    const Rect r = ScreenRectOf(o, screen);
    if (r.width > 0 && r.height > 0 && !(r.width >= screen.x && r.height >= screen.y)) {
      out.push_back({&o, r});
      return;
    }
  }
  for (const Transform* c : o.transform().children()) CollectShown(c->gameObject(), screen, out);
}
}  // namespace

void CollectShownWidgets(const World& world, Vector2 screen, std::vector<Canvas*>& canvases,
                         std::vector<ShownWidget>& out) {
  out.clear();
  canvases.clear();
  world.FindObjectsOfType(canvases);
  for (const Canvas* canvas : canvases) {
    const Transform* above = canvas->transform().parent();
    if (!above || !CanvasOf(above->gameObject())) CollectShown(canvas->gameObject(), screen, out);
  }
}

}  // namespace engine
