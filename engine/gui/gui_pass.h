#pragma once
// Running the immediate-mode GUI: the runner and the window bracket each
// frame's OnGUI calls with Begin and End (World::SetGuiPass) and read what
// was laid out. Process-wide, like the GUI calls themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/gui.h"

namespace engine {

enum class GuiControl : uint8_t { Box, Label, Button, Toggle };

// One control as laid out in the last pass, in drawing order.
struct GuiCommand {
  GuiControl control = GuiControl::Box;
  Rect rect;
  Color tint;       // GUI::color when it was laid out
  Color textColor;  // the style's colour for the control's state
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool on = false;     // a toggle's value after this pass
  bool hover = false;  // pointer over it, not pressed
  bool active = false; // pressed on it
  uint32_t textStart = 0, textLength = 0;
};

// The mouse (or a touch) as the window saw it this frame, in GUI pixels.
struct GuiPointer {
  bool present = false;
  Vector2 position{0, 0};
  bool down = false;
  Vector2 pressPosition{0, 0};  // where the current or last press began
  bool released = false;        // the press ended this frame, at `position`
};

class GuiPass {
 public:
  static void Begin(const GuiPointer& pointer = {});
  static void End();

  static const std::vector<GuiCommand>& commands();
  static std::string_view TextOf(const GuiCommand& c);
  // Whether the last pass laid a control out under the pointer.
  static bool pointerOverControl();

  // Clicks the first button or toggle labelled exactly `label` in the next
  // pass; when that pass draws none, logs a warning starting with `where`.
  static void ClickByLabel(std::string label, std::string where);

  // Forgets the skin, the tint, queued clicks and the last pass (tests).
  static void Reset();
};

}  // namespace engine
