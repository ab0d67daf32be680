#pragma once
// An on-screen button of the touch controls. While pressed it holds the input
// source "touch:<control>", which the input configuration binds to button
// names ("touch:Fire" -> "Fire"). The window presses it on touches; scripts
// send it "PointerDown", "PointerUp" or "Tap". A disabled or inactive button
// takes no presses and lets go when it goes; one without a control feeds
// nothing.
#include <string>

#include "engine/core/component.h"

namespace engine {

class TouchButton : public Component {
 public:
  static constexpr const char* kTypeName = "TouchButton";
  static void Reflect(TypeBuilder<TouchButton>& t);

  std::string control;  // read when the button is enabled

  void OnEnable() override;
  void OnDisable() override;

  void PointerDown();
  void PointerUp();
  // Down and up again before the next frame: one frame held.
  void Tap();
  bool pressed() const { return pressed_; }

 private:
  void Feed(bool down);
  bool Usable() const;
  std::string sourceId_;
  bool pressed_ = false;
  bool warned_ = false;
};

}  // namespace engine
