/*
 * Writes trace records about screens in two ways. TraceScreenOpened runs once per screen and hangs
 * a listener on the buttons that exist at that moment. ScreenPanels polls instead: Awake takes a
 * baseline of which panels show, and LateUpdate compares against it and reports differences.
 */
#include "frontend/screen_trace.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "frontend/trace_kinds.h"

namespace game {

const std::string& ScreenName(const engine::Component& screen) {
  return engine::SceneManager::Of(screen.world()).activeSceneName();
}

void TraceScreenOpened(engine::Component& screen) {
  if (!engine::trace::On()) return;
  const std::string& name = ScreenName(screen);
  engine::trace::Emit(kinds::Screen, {{"name", name}});
  std::vector<engine::Button*> buttons;
  screen.world().FindObjectsOfType(buttons, true);
  // The listener outlives this call, so it holds its own copies of the scene name and the button's
  // path, both as they were when the screen opened.
  for (engine::Button* b : buttons)
    b->onClick.AddListener([scene = name, path = b->gameObject().Path()] {
      engine::trace::Emit(kinds::ScreenButton, {{"screen", scene}, {"button", path}});
    });
}

void ScreenPanels::Reflect(engine::TypeBuilder<ScreenPanels>& t) { t.field("panels", &ScreenPanels::panels); }

namespace {
// A panel under a hidden parent counts as not shown, and so does an empty reference.
bool Shown(const engine::Ref<engine::GameObject>& panel) {
  const engine::GameObject* o = panel.get();
  return o && o->activeInHierarchy();
}
}  // namespace

void ScreenPanels::Awake() {
  shown_.clear();
  for (const auto& p : panels) shown_.push_back(Shown(p));
}

void ScreenPanels::LateUpdate() {
  // Both sizes are checked because the panel list may have changed since Awake; entries added
  // later are not watched.
  for (size_t i = 0; i < panels.size() && i < shown_.size(); ++i) {
    const bool now = Shown(panels[i]);
    if (now == shown_[i]) continue;
    // The state is updated even with tracing off, so a trace opened later does not report old
    // changes as new.
    shown_[i] = now;
    if (engine::trace::On())
      engine::trace::Emit(kinds::ScreenPanel,
                          {{"screen", ScreenName(*this)}, {"panel", panels[i]->Path()}, {"open", now}});
  }
}

}  // namespace game
