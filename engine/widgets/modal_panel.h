#pragma once
// A panel that holds the game until the player taps it (a briefing message,
// an end screen, a menu card). While it is shown the pointer is a finger:
// the cursor is held free and shown, even while the view would lock it for
// mouse look, so a click presses the panel's button instead of reaching the
// game. Once the panel goes, the cursor is the view's again.
#include "engine/core/component.h"

namespace engine {

class ModalPanel : public Component {
 public:
  static constexpr const char* kTypeName = "ModalPanel";
  static void Reflect(TypeBuilder<ModalPanel>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Hold(bool on);
  bool holding_ = false;
};

}  // namespace engine
