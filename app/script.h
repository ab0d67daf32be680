#pragma once
// Run scripts: one action a line, at a time in seconds of unscaled time since
// the start of the run.
//
//   # a comment
//   at 0.5 press Fire                      touch-kit button down
//   at 0.9 release Fire
//   at 1.0 axis Joystick Move X 0.75       axis value (the last word is the value)
//   at 1.0 key Escape down                 keyboard key (down|up)
//   at 1.0 pad lefty 1                     game pad stick, -1..1 with y up (triggers 0..1)
//   at 1.0 pad a down                      game pad button (down|up)
//   at 2.0 click Canvas/Pause Button       press a button widget
//   at 2.1 tap 1680 120                    a finger down and up at a point in canvas units
//   at 2.2 gui "Resume"                    click an immediate-mode button by its label
//   at 2.3 source mouse:x 12.5             a device source of the bindings by its id
//   at 2.5 send "NPC Manager" Die          message by name, optional argument
//   at 2.8 layout                          every shown element's rectangle to the trace
//   at 3.0 send Canvas/Game SelectLevel 2
//   at 9.0 quit
//
// Names and paths may contain spaces; in `send` a path with spaces is quoted.
// An action runs before the first frame whose unscaled time reaches T.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/message.h"

namespace app {

enum class ActionKind { Press, Release, Axis, Key, Pad, Source, Click, Tap, Gui, Send, Layout, Quit };

struct ScriptAction {
  double time = 0;
  ActionKind kind = ActionKind::Quit;
  std::string name;     // button, axis, key, pad control, source id, object path, GUI label
  std::string message;  // send
  engine::MessageArg arg;
  float value = 0;      // axis, pad, source (a button: 1 down, 0 up)
  bool down = false;    // key, pad button
  float x = 0, y = 0;   // tap: canvas units from the bottom-left corner, y up
  int line = 0;
};

struct Script {
  std::vector<ScriptAction> actions;  // sorted by time, file order within a time
  bool UsesPad() const;
};

// Parses a script; on error returns nullopt with "FILE:LINE: what" in `error`.
// A leading byte-order mark is skipped.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error);

// The action as one script line (without its line break) that parses back
// to the same action at the same frame: the time is cut down to whole
// microseconds, never rounded up past the frame it ran in.
std::string FormatScriptLine(const ScriptAction& action);
// The action's verb ("press", "source", ...).
const char* ActionWord(ActionKind kind);

// Reads and parses a script file: a regular file of at most kMaxScriptBytes.
inline constexpr size_t kMaxScriptBytes = size_t{1} << 20;
std::optional<Script> LoadScriptFile(const std::string& path, std::string& error);

}  // namespace app
