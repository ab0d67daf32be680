/*
 * Answers immediate-mode calls on the spot and records them in one process-wide pass state. Begin
 * opens a pass, every control goes through Lay, which decides about the click and appends a
 * command, and End closes the pass and warns about script clicks that found no control. Outside a
 * pass a control is not recorded and reports no click. Commands and their text stay readable after
 * End, until the next Begin or Reset.
 */
#include "engine/gui/gui.h"

#include "engine/core/log.h"
#include "engine/core/trace_kinds.h"
#include "engine/gui/gui_pass.h"

namespace engine {

Color GUI::color = Color::White();

namespace {

struct LabelClick {
  std::string label;
  std::string where;
  bool taken = false;
};

// Script clicks sit in two lists: pending collects them for the next pass, current holds those
// being answered now. Commands store offsets into text, not pointers, since the string may move as
// it grows.
struct PassState {
  GUISkin skin;
  bool inPass = false;
  GuiPointer pointer;
  bool pointerOverControl = false;
  std::vector<GuiCommand> commands;
  std::string text;  // every command's text, end to end
  std::vector<LabelClick> pending, current;
  PassState() {
    commands.reserve(64);
    text.reserve(1024);
  }
};

PassState& S() {
  static PassState s;
  return s;
}

// Pressed wins over hover, and hover over normal.
const GUIStyleState& StateOf(const GUIStyle& st, bool on, bool hover, bool active) {
  if (on) return active ? st.onActive : hover ? st.onHover : st.onNormal;
  return active ? st.active : hover ? st.hover : st.normal;
}

// Lays a control out; returns whether it was clicked in this pass.
bool Lay(GuiControl control, const Rect& r, std::string_view text, const GUIStyle& style, bool on) {
  PassState& s = S();
  if (!s.inPass) return false;
  const GuiPointer& p = s.pointer;
  const Vector2 at = p.position;
  const bool inside = p.present && r.Contains(at);
  const bool interactive = control == GuiControl::Button || control == GuiControl::Toggle;
  bool clicked = false;
  if (interactive) {
    // Press and release must both fall inside the rectangle, so a press begun elsewhere and
    // dragged in is no click.
    clicked = p.released && inside && r.Contains(p.pressPosition);
    const bool byPointer = clicked;
    // A control uses up at most one request, and none if the pointer clicked it. With two requests
    // for "OK" and two such buttons, each button takes one; with a single button the second
    // request is reported at End.
    for (LabelClick& c : s.current)
      if (!c.taken && !clicked && c.label == text) clicked = c.taken = true;
    if (clicked)
      trace::Emit(kinds::GuiClick, {{"label", text},
                                    {"control", control == GuiControl::Button ? "button" : "toggle"},
                                    {"by", byPointer ? "pointer" : "script"}});
  }
  if (inside && control != GuiControl::Label) s.pointerOverControl = true;
  const bool active = interactive && inside && p.down && r.Contains(p.pressPosition);
  const bool hover = interactive && inside && !p.down;
  // A toggle clicked now is recorded in its new state already, matching what GUI::Toggle returns.
  const bool shownOn = control == GuiControl::Toggle && (clicked ? !on : on);

  GuiCommand c;
  c.control = control;
  c.rect = r;
  c.tint = GUI::color;
  c.textColor = StateOf(style, shownOn, hover, active).textColor;
  c.fontSize = style.fontSize > 0 ? style.fontSize : s.skin.fontSize;
  c.alignment = style.alignment;
  c.on = shownOn;
  c.hover = hover;
  c.active = active;
  // Taken before the append: if "Play" is the first text, the next control starts at 4.
  c.textStart = static_cast<uint32_t>(s.text.size());
  c.textLength = static_cast<uint32_t>(text.size());
  s.text.append(text);
  s.commands.push_back(c);
  return clicked;
}

}  // namespace

GUISkin& GUI::skin() { return S().skin; }

void GUI::Box(const Rect& r, std::string_view text) { Box(r, text, skin().box); }
void GUI::Box(const Rect& r, std::string_view text, const GUIStyle& style) {
  Lay(GuiControl::Box, r, text, style, false);
}
void GUI::Label(const Rect& r, std::string_view text) { Label(r, text, skin().label); }
void GUI::Label(const Rect& r, std::string_view text, const GUIStyle& style) {
  Lay(GuiControl::Label, r, text, style, false);
}
bool GUI::Button(const Rect& r, std::string_view text) { return Button(r, text, skin().button); }
bool GUI::Button(const Rect& r, std::string_view text, const GUIStyle& style) {
  return Lay(GuiControl::Button, r, text, style, false);
}
bool GUI::Toggle(const Rect& r, bool value, std::string_view text) { return Toggle(r, value, text, skin().toggle); }
bool GUI::Toggle(const Rect& r, bool value, std::string_view text, const GUIStyle& style) {
  return Lay(GuiControl::Toggle, r, text, style, value) ? !value : value;
}

void GuiPass::Begin(const GuiPointer& pointer) {
  PassState& s = S();
  s.inPass = true;
  s.pointer = pointer;
  s.pointerOverControl = false;
  s.commands.clear();
  s.text.clear();
  // Requests made during this pass land in pending and wait for the next one.
  s.current.swap(s.pending);
  s.pending.clear();
  GUI::color = Color::White();
}

void GuiPass::End() {
  PassState& s = S();
  s.inPass = false;
  for (const LabelClick& c : s.current)
    if (!c.taken) Log::Warning(c.where + "no immediate-mode button \"" + c.label + "\" on screen");
  s.current.clear();
}

const std::vector<GuiCommand>& GuiPass::commands() { return S().commands; }

std::string_view GuiPass::TextOf(const GuiCommand& c) {
  // The view points into the shared buffer, so copy it if it must outlast the next Begin.
  return std::string_view(S().text).substr(c.textStart, c.textLength);
}

bool GuiPass::pointerOverControl() { return S().pointerOverControl; }

void GuiPass::ClickByLabel(std::string label, std::string where) {
  S().pending.push_back({std::move(label), std::move(where)});
}

void GuiPass::Reset() {
  S() = PassState();
  GUI::color = Color::White();
}

}  // namespace engine
