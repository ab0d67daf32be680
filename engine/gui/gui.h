#pragma once
// The immediate-mode GUI that components draw in OnGUI. Each call lays a
// control out and answers for it at once: Button returns true in the pass
// where it was clicked, Toggle returns the new value. Rectangles are pixels
// from the screen's top-left corner, y down (the screen size is the
// application's). OnGUI runs once per frame, after LateUpdate, only where a
// GUI pass is attached: the headless runner lays the controls out and
// answers clicks made by scripts; the window also draws them and answers
// the mouse.
#include <memory>
#include <string_view>

#include "engine/gui/font.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"
#include "engine/widgets/text_anchor.h"

namespace engine {

struct GUIStyleState {
  Color textColor = Color::White();
};

struct GUIStyle {
  // Text colour with the pointer away, over the control, and pressed on it;
  // the "on" states are a toggle's while it is on.
  GUIStyleState normal, hover, active;
  GUIStyleState onNormal, onHover, onActive;
  int fontSize = 0;  // pixels; 0 takes the skin's
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

struct GUISkin {
  std::shared_ptr<const Font> font;  // none: the default face
  int fontSize = 14;
  GUIStyle box, button, toggle, label;
};

class GUI {
 public:
  // Tint of every control drawn after it is set; white again at the start
  // of each pass.
  static Color color;
  // The skin keeps its styles and font from pass to pass.
  static GUISkin& skin();

  static void Box(const Rect& r, std::string_view text = {});
  static void Box(const Rect& r, std::string_view text, const GUIStyle& style);
  static void Label(const Rect& r, std::string_view text);
  static void Label(const Rect& r, std::string_view text, const GUIStyle& style);
  static bool Button(const Rect& r, std::string_view text);
  static bool Button(const Rect& r, std::string_view text, const GUIStyle& style);
  static bool Toggle(const Rect& r, bool value, std::string_view text);
  static bool Toggle(const Rect& r, bool value, std::string_view text, const GUIStyle& style);
};

}  // namespace engine
