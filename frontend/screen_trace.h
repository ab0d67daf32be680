#pragma once
// What the front-end screens tell the run trace (frontend/trace_kinds.h):
// which screen opened, every button pressed on it, and every panel of it
// that showed or went.
#include <vector>

#include "engine/core/component.h"

namespace game {

// A screen's first frame: writes `screen` with the scene's name and, while a
// trace is open, has every button of the scene (shown or not) write
// `screen_button` when it is pressed.
void TraceScreenOpened(engine::Component& screen);

// The name of the scene a screen belongs to.
const std::string& ScreenName(const engine::Component& screen);

// Watches the panels of a screen and writes `screen_panel` whenever one
// shows or goes, whoever showed or hid it (the screen's code, a button's
// scene call), from their state in the scene file on.
class ScreenPanels : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ScreenPanels";
  static void Reflect(engine::TypeBuilder<ScreenPanels>& t);

  std::vector<engine::Ref<engine::GameObject>> panels;

  void Awake() override;
  void LateUpdate() override;

 private:
  std::vector<bool> shown_;
};

}  // namespace game
