#pragma once
// The input configuration: every input name the game reads and the sources
// that feed it. One file, assets/input/bindings.json:
//
//   {
//     "buttons": [ {"name": "Fire", "sources": ["mouse:left", "touch:Fire", "script"]}, ... ],
//     "axes": [
//       {"name": "Horizontal", "rate": 3, "sources": [
//          {"negative": "key:A", "positive": "key:D"}, "pad:leftx", "touch:Move Stick.x", "script"]},
//       {"name": "Mouse X", "rate": 0, "clamp": false, "sources": [{"source": "mouse:x", "scale": 0.1}]},
//       ...
//     ],
//     "keys": [ {"name": "Escape", "sources": ["key:Escape", "pad:back", "script"]} ]
//   }
//
// Sources:
//   "key:NAME"        a keyboard key, NAME from KeyNames() ("W", "Space", "Escape", "Left Shift")
//   "mouse:left|right|middle"  mouse buttons
//   "mouse:x|y|wheel" mouse motion (x right, y up) and wheel, summed per frame
//   "pad:NAME"        game pad buttons (a b x y back guide start leftstick rightstick
//                     leftshoulder rightshoulder dpup dpdown dpleft dpright) and
//                     axes (leftx lefty rightx righty: -1..1, y up; lefttrigger
//                     righttrigger: 0..1)
//   "touch:CONTROL"   an on-screen button widget whose `control` is CONTROL
//   "touch:CONTROL.x", "touch:CONTROL.y"  the axes of an on-screen joystick widget
//   "script"          the run script's press/release, axis and key actions
//
// Buttons and keys take button sources only (held when any of them is down).
// An axis adds up its sources: a button source gives its scale while down,
// an axis source its value times its scale; {"negative": A, "positive": B}
// is the pair A at -scale and B at +scale, so both held cancel. The sum is
// clamped to [-1, 1] unless "clamp" is false. The smoothed value (GetAxis)
// moves toward the sum at "rate" units per second (default kDefaultAxisRate;
// 0 follows the sum at once); the raw value (GetAxisRaw) is the sum itself.
//
// A name is defined once across all three lists. A bad file is refused as a
// whole with an error naming the file and the entry.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr float kDefaultAxisRate = 3.0f;

enum class InputKind { Button, Axis, Key };

// What a source id stands for.
enum class SourceKind {
  Invalid,
  Button,  // 0 or 1
  Axis,    // a level value
  Delta,   // motion added up between frames (mouse x, y, wheel)
};

SourceKind ClassifySource(std::string_view id);
// The keyboard key names "key:" sources may use.
std::span<const char* const> KeyNames();
bool IsKeyName(std::string_view name);

struct BindingSource {
  std::string id;  // "key:W"; empty for the script
  float scale = 1;
};

struct InputBinding {
  std::string name;
  InputKind kind = InputKind::Button;
  std::vector<BindingSource> sources;  // device sources
  bool script = false;                 // the run script may drive it
  float rate = kDefaultAxisRate;       // axes only
  bool clamp = true;                   // axes only
};

struct BindingSet {
  std::string file;
  std::vector<InputBinding> entries;
};

// Parses a configuration. On error returns nullopt and sets `error` to
// "FILE: ENTRY: what is wrong".
std::optional<BindingSet> ParseBindings(std::string_view text, const std::string& file, std::string& error);

}  // namespace engine
