#include "app/script_touch.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

namespace app {

void ScriptTouch::Down(const engine::World& world, engine::Vector2 at, engine::Vector2 screen) {
  screen_ = screen;
  engine::CollectTouchHits(world, screen, canvases_, hits_);
  const engine::TouchHit* hit = engine::TopTouchHit(hits_, at);
  held_ = hit ? *hit : engine::TouchHit{};
  engine::Component* w = held_.widget.get();
  if (!w) return;
  if (held_.kind == engine::TouchHitKind::TouchButton) static_cast<engine::TouchButton*>(w)->PointerDown();
  if (held_.kind == engine::TouchHitKind::Joystick) static_cast<engine::TouchJoystick*>(w)->PointerDown(at);
}

void ScriptTouch::Up(engine::Vector2 at) {
  engine::Component* w = held_.widget.get();
  if (w) {
    switch (held_.kind) {
      case engine::TouchHitKind::Button:
        if (held_.rect.Contains(at)) static_cast<engine::Button*>(w)->Click();
        break;
      case engine::TouchHitKind::TouchButton: static_cast<engine::TouchButton*>(w)->PointerUp(); break;
      case engine::TouchHitKind::Joystick: static_cast<engine::TouchJoystick*>(w)->PointerUp(); break;
      case engine::TouchHitKind::Shield: break;
    }
  }
  held_ = {};
}

std::string TouchedPath(const engine::World& world, engine::Vector2 at, engine::Vector2 screen) {
  std::vector<engine::Canvas*> canvases;
  std::vector<engine::TouchHit> hits;
  engine::CollectTouchHits(world, screen, canvases, hits);
  const engine::TouchHit* hit = engine::TopTouchHit(hits, at);
  const engine::Component* w = hit ? hit->widget.get() : nullptr;
  return w ? w->gameObject().Path() : std::string();
}

}  // namespace app
