/*
 * Turns the JSON text of an input configuration into a BindingSet, or refuses it with one message.
 * ParseBindings goes through the sections and hands each entry to a Parser, where ReadEntry calls
 * ReadSource for each listed source and ReadSourceId checks ids with ClassifySource. The first
 * failure ends the parse: Fail writes the message, false travels up, and the caller gets nullopt
 * instead of a partial set.
 */
#include "engine/input/bindings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/json_text.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Matched exactly, with case and spaces: "Left Shift" is a key, "left shift" and "LeftShift" are
// not. The table is not sorted, so lookups scan it.
constexpr const char* kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "Escape", "Space", "Return", "Tab", "Backspace", "Left Shift",
    "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Up", "Down", "Left", "Right", "Insert",
    "Delete", "Home", "End", "Page Up", "Page Down", "Left Bracket", "Right Bracket", "Backslash", "Backquote",
    "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Apostrophe", "Caps Lock", "Keypad Enter",
    "Keypad Plus", "Keypad Minus"};

constexpr const char* kPadButtons[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
constexpr const char* kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Comparing through a string_view compares the characters; two bare const char* would compare
// addresses.
bool In(std::span<const char* const> list, std::string_view s) {
  return std::any_of(list.begin(), list.end(), [&](const char* n) { return s == n; });
}

// The result is also the field looked up in the root object, so it must match the section names
// that ParseBindings accepts.
const char* SectionName(InputKind k) {
  switch (k) {
    case InputKind::Button: return "buttons";
    case InputKind::Axis: return "axes";
    case InputKind::Key: return "keys";
  }
  return "?";
}

// State of a single parse. file and error refer to the caller's strings, so a Parser must not
// outlive the ParseBindings call that made it.
struct Parser {
  const std::string& file;
  std::string& error;
  std::string entry;  // "buttons[3] \"Fire\"" once known

  // Returns false so that a check can report and leave in one statement. While entry is empty, as
  // for errors in the root object, the message goes straight from the file name to the problem.
  bool Fail(const std::string& what) {
    error = file + ": " + (entry.empty() ? "" : entry + ": ") + what;
    return false;
  }

  bool ReadSourceId(const Json& j, InputKind kind, std::string& out) {
    if (!j.is_string()) return Fail("a source must be a text such as \"key:W\", got " + std::string(j.type_name()));
    out = j.get<std::string>();
    const SourceKind sk = ClassifySource(out);
    if (sk == SourceKind::Invalid) return Fail("unknown source " + QuotedExcerpt(out));
    // Buttons and keys are on or off, so levels such as "pad:leftx" and motion such as "mouse:x"
    // are refused for them. An axis takes all three kinds.
    if (kind != InputKind::Axis && sk != SourceKind::Button)
      return Fail("source " + QuotedExcerpt(out) + " is an axis and cannot drive a " +
                  (kind == InputKind::Key ? "key" : "button"));
    return true;
  }

  // Without a "scale" field the caller's value stays as it was. No sign is required: a negative
  // scale reverses the source.
  bool ReadScale(const Json& j, float& scale) {
    if (!j.contains("scale")) return true;
    const Json& s = j["scale"];
    if (!s.is_number() || !FitsFloat(s.get<double>())) return Fail("\"scale\" must be a number");
    scale = s.get<float>();
    return true;
  }

  // Reads one element of "sources". "script" sets a flag and adds no source, a text or a "source"
  // object adds one, and a negative/positive pair adds two.
  bool ReadSource(const Json& j, InputBinding& b) {
    // Tested before the general text case, because "script" has no colon and ClassifySource would
    // call it invalid.
    if (j.is_string() && j.get<std::string>() == "script") {
      if (b.script) return Fail("\"script\" is listed twice");
      b.script = true;
      return true;
    }
    if (j.is_string()) {
      BindingSource s;
      if (!ReadSourceId(j, b.kind, s.id)) return false;
      b.sources.push_back(std::move(s));
      return true;
    }
    if (!j.is_object()) return Fail("a source must be a text or an object, got " + std::string(j.type_name()));
    if (b.kind != InputKind::Axis) return Fail("only axes take source objects");
    // Unknown fields are errors, so a misspelt "scael" is reported by name instead of quietly
    // leaving the scale at 1.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k != "source" && k != "negative" && k != "positive" && k != "scale")
        return Fail("unknown source field " + QuotedExcerpt(k));
    }
    float scale = 1;
    if (!ReadScale(j, scale)) return false;
    if (j.contains("source")) {
      if (j.contains("negative") || j.contains("positive"))
        return Fail("a source object has either \"source\" or \"negative\" and \"positive\"");
      BindingSource s;
      if (!ReadSourceId(j["source"], b.kind, s.id)) return false;
      s.scale = scale;
      b.sources.push_back(std::move(s));
      return true;
    }
    if (!j.contains("negative") || !j.contains("positive"))
      return Fail("a source object needs \"source\", or both \"negative\" and \"positive\"");
    BindingSource neg, pos;
    if (!ReadSourceId(j["negative"], b.kind, neg.id) || !ReadSourceId(j["positive"], b.kind, pos.id)) return false;
    // With scale 2, "key:A" as negative and "key:D" as positive become A at -2 and D at +2;
    // holding both adds up to 0.
    neg.scale = -scale;
    pos.scale = scale;
    b.sources.push_back(std::move(neg));
    b.sources.push_back(std::move(pos));
    return true;
  }

  bool ReadEntry(const Json& j, InputKind kind, InputBinding& b) {
    b.kind = kind;
    if (!j.is_object()) return Fail("an entry must be an object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      return Fail("an entry needs a \"name\"");
    b.name = j["name"].get<std::string>();
    // Later messages carry the name too, as in buttons[3] "Fire". This waits until the name is
    // known to be a non-empty text.
    entry += " " + QuotedExcerpt(b.name);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      // On a button or key these two count as unknown fields, so the reads of "rate" and "clamp"
      // below are reached by axes alone.
      const bool axisField = k == "rate" || k == "clamp";
      if (k != "name" && k != "sources" && !(axisField && kind == InputKind::Axis))
        return Fail("unknown field " + QuotedExcerpt(k));
    }
    if (j.contains("rate")) {
      const Json& r = j["rate"];
      // Written as a negated >= so that a NaN, which fails every ordered comparison, would be
      // refused as well.
      if (!r.is_number() || !(r.get<double>() >= 0) || !FitsFloat(r.get<double>()))
        return Fail("\"rate\" must be a number of at least 0");
      b.rate = r.get<float>();
    }
    if (j.contains("clamp")) {
      if (!j["clamp"].is_boolean()) return Fail("\"clamp\" must be true or false");
      b.clamp = j["clamp"].get<bool>();
    }
    if (!j.contains("sources") || !j["sources"].is_array() || j["sources"].empty())
      return Fail("an entry needs a non-empty \"sources\" list");
    for (const Json& s : j["sources"])
      if (!ReadSource(s, b)) return false;
    // Holds views into the ids of b.sources, which therefore must not change while the set is in
    // use. Both halves of a pair are checked: "key:A" as negative and positive at once is refused.
    std::unordered_set<std::string_view> ids;
    for (const BindingSource& s : b.sources)
      if (!ids.insert(s.id).second) return Fail("source " + QuotedExcerpt(s.id) + " is listed twice");
    return true;
  }
};

}  // namespace

// Splits at the first colon, so a touch control's own name may contain one: "touch:A:B" is control
// "A:B".
SourceKind ClassifySource(std::string_view id) {
  const size_t colon = id.find(':');
  if (colon == std::string_view::npos) return SourceKind::Invalid;
  const std::string_view device = id.substr(0, colon);
  const std::string_view control = id.substr(colon + 1);
  if (device == "key") return IsKeyName(control) ? SourceKind::Button : SourceKind::Invalid;
  if (device == "mouse") {
    if (control == "left" || control == "right" || control == "middle") return SourceKind::Button;
    if (control == "x" || control == "y" || control == "wheel") return SourceKind::Delta;
    return SourceKind::Invalid;
  }
  if (device == "pad") {
    if (In(kPadButtons, control)) return SourceKind::Button;
    if (In(kPadAxes, control)) return SourceKind::Axis;
    return SourceKind::Invalid;
  }
  if (device == "touch") {
    if (control.empty()) return SourceKind::Invalid;
    // At least one character must precede the suffix: "Move Stick.x" is an axis, while a bare ".x"
    // counts as a button. Other non-empty touch names are accepted unchecked, so a typing error in
    // one is not reported here.
    if (control.size() > 2 && control[control.size() - 2] == '.' &&
        (control.back() == 'x' || control.back() == 'y'))
      return SourceKind::Axis;
    return SourceKind::Button;
  }
  return SourceKind::Invalid;
}

std::span<const char* const> KeyNames() { return kKeyNames; }
bool IsKeyName(std::string_view name) { return In(kKeyNames, name); }

std::optional<BindingSet> ParseBindings(std::string_view text, const std::string& file, std::string& error) {
  Parser p{file, error, {}};
  Json root;
  std::string why;
  if (!ParseJsonText(text, root, why)) {
    p.Fail(why);
    return std::nullopt;
  }
  if (!root.is_object()) {
    p.Fail("expected an object with \"buttons\", \"axes\" and \"keys\"");
    return std::nullopt;
  }
  // Sections may be missing, but not unknown: {"buttons": []} parses, and "button" is an error.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "buttons" && it.key() != "axes" && it.key() != "keys") {
      p.Fail("unknown section " + QuotedExcerpt(it.key()));
      return std::nullopt;
    }
  }
  BindingSet set;
  set.file = file;
  // Shared by all three sections, so "Fire" as the first button and again as an axis is refused,
  // naming buttons[0] as the first place.
  std::unordered_map<std::string, std::string> seen;  // name -> where first defined
  // Entries come out in this order, whatever the order of the sections in the file.
  for (InputKind kind : {InputKind::Button, InputKind::Axis, InputKind::Key}) {
    const char* section = SectionName(kind);
    if (!root.contains(section)) continue;
    const Json& list = root[section];
    if (!list.is_array()) {
      p.Fail(std::string("\"") + section + "\" must be a list");
      return std::nullopt;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = std::string(section) + "[" + std::to_string(i) + "]";
      p.entry = where;
      InputBinding b;
      if (!p.ReadEntry(list[i], kind, b)) return std::nullopt;
      auto [at, fresh] = seen.emplace(b.name, where);
      if (!fresh) {
        p.Fail(QuotedExcerpt(b.name) + " is defined twice (first at " + at->second + ")");
        return std::nullopt;
      }
      set.entries.push_back(std::move(b));
    }
  }
  return set;
}

}  // namespace engine
