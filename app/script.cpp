#include "app/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <cstdio>
#include <sstream>

#include "engine/core/json_text.h"
#include "engine/input/bindings.h"
#include "engine/services/files.h"

namespace app {
namespace {

// The quoted flag matters later: a quoted # starts no comment, and a quoted argument stays text.
struct Token {
  std::string text;
  bool quoted = false;
};

bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    Token t;
    if (line[i] == '"') {
      // A quote counts only at the start of a token, and there is no escape for one inside. An
      // empty pair gives an empty token.
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        why = "unclosed quote";
        return false;
      }
      t.text = line.substr(i + 1, end - i - 1);
      t.quoted = true;
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      t.text = line.substr(i, end - i);
      i = end;
    }
    out.push_back(std::move(t));
  }
  return true;
}

// Accepts s only if all of it is one finite number. out may be overwritten even on failure.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  // "1.5x" fails on the leftover x, 1e999 on errno, and "inf" and "nan" on isfinite.
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Rebuilds a name from tokens from up to but not including to; a run of blanks between words
// becomes one space.
std::string Join(const std::vector<Token>& t, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) {
    if (!s.empty()) s += ' ';
    s += t[i].text;
  }
  return s;
}

// A number in the float range; converting one beyond it is undefined.
bool ParseFloat(const std::string& s, float& out) {
  double d;
  if (!ParseNumber(s, d) || !engine::FitsFloat(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// Tries the narrowest type first: 2 is an int, 2.5 a float, "2" in quotes a string. 3000000000
// does not fit an int and becomes a float, and anything else stays text.
engine::MessageArg ParseArg(const Token& t) {
  if (t.quoted) return t.text;
  if (t.text == "true") return true;
  if (t.text == "false") return false;
  char* end = nullptr;
  errno = 0;
  const long l = std::strtol(t.text.c_str(), &end, 10);
  if (end && *end == '\0' && !t.text.empty() && errno == 0 && l >= INT_MIN && l <= INT_MAX)
    return static_cast<int>(l);
  float f;
  if (ParseFloat(t.text, f)) return f;
  return t.text;
}

// Cut to 40 so that a long word cannot swamp the error message.
std::string Quoted(const std::string& s) { return engine::QuotedExcerpt(s, 40); }

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error) {
  Script script;
  const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::istringstream in(bom ? text.substr(3) : text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = fileName + ":" + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<Token> t;
    std::string why;
    if (!Tokenize(line, t, why)) return fail(why);
    if (t.empty() || (!t[0].quoted && t[0].text[0] == '#')) continue;
    if (t[0].text != "at" || t.size() < 3) return fail("expected \"at TIME ACTION ...\"");
    ScriptAction a;
    a.line = lineNo;
    if (!ParseNumber(t[1].text, a.time) || a.time < 0) return fail("bad time " + Quoted(t[1].text));
    const std::string& verb = t[2].text;
    const size_t n = t.size();
    if (verb == "press" || verb == "release" || verb == "click") {
      if (n < 4) return fail(verb + " needs a name");
      a.kind = verb == "press" ? ActionKind::Press : verb == "release" ? ActionKind::Release : ActionKind::Click;
      a.name = Join(t, 3, n);
    } else if (verb == "tap") {
      if (n != 5) return fail("tap needs a point, X Y in canvas units");
      if (!ParseFloat(t[3].text, a.x) || !ParseFloat(t[4].text, a.y))
        return fail("bad tap point " + Quoted(t[3].text + " " + t[4].text));
      a.kind = ActionKind::Tap;
      a.name = t[3].text + " " + t[4].text;
    } else if (verb == "gui") {
      if (n < 4) return fail("gui needs the label of an immediate-mode button");
      a.kind = ActionKind::Gui;
      a.name = Join(t, 3, n);
    } else if (verb == "axis") {
      if (n < 5) return fail("axis needs a name and a value");
      if (!ParseFloat(t[n - 1].text, a.value)) return fail("bad axis value " + Quoted(t[n - 1].text));
      a.kind = ActionKind::Axis;
      a.name = Join(t, 3, n - 1);
    } else if (verb == "key") {
      if (n < 5 || (t[n - 1].text != "down" && t[n - 1].text != "up")) return fail("key needs a key name and down or up");
      a.kind = ActionKind::Key;
      a.name = Join(t, 3, n - 1);
      a.down = t[n - 1].text == "down";
    } else if (verb == "pad") {
      if (n != 5) return fail("pad needs a control and a value (down or up for a button)");
      a.kind = ActionKind::Pad;
      a.name = t[3].text;
      const engine::SourceKind kind = engine::ClassifySource("pad:" + a.name);
      const std::string& v = t[4].text;
      if (kind == engine::SourceKind::Button) {
        if (v != "down" && v != "up") return fail("pad button " + Quoted(a.name) + " needs down or up");
        a.down = v == "down";
        a.value = a.down ? 1.0f : 0.0f;
      } else if (kind == engine::SourceKind::Axis) {
        if (!ParseFloat(v, a.value) || a.value < -1 || a.value > 1) return fail("bad pad value " + Quoted(v));
      } else {
        return fail("unknown pad control " + Quoted(a.name));
      }
    } else if (verb == "source") {
      if (n < 5) return fail("source needs a source id and a value");
      a.kind = ActionKind::Source;
      a.name = Join(t, 3, n - 1);
      if (engine::ClassifySource(a.name) == engine::SourceKind::Invalid || a.name.rfind("script", 0) == 0)
        return fail("unknown source " + Quoted(a.name));
      if (!ParseFloat(t[n - 1].text, a.value)) return fail("bad source value " + Quoted(t[n - 1].text));
    } else if (verb == "send") {
      if (n < 5 || n > 6) return fail("send needs an object path, a message and at most one argument");
      a.kind = ActionKind::Send;
      a.name = t[3].text;
      a.message = t[4].text;
      if (n == 6) a.arg = ParseArg(t[5]);
    } else if (verb == "layout") {
      if (n != 3) return fail("layout takes nothing more");
      a.kind = ActionKind::Layout;
    } else if (verb == "quit") {
      if (n != 3) return fail("quit takes nothing more");
      a.kind = ActionKind::Quit;
    } else {
      return fail("unknown action " + Quoted(verb));
    }
    script.actions.push_back(std::move(a));
  }
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
  return script;
}

const char* ActionWord(ActionKind k) {
  switch (k) {
    case ActionKind::Press: return "press";
    case ActionKind::Release: return "release";
    case ActionKind::Axis: return "axis";
    case ActionKind::Key: return "key";
    case ActionKind::Pad: return "pad";
    case ActionKind::Source: return "source";
    case ActionKind::Click: return "click";
    case ActionKind::Tap: return "tap";
    case ActionKind::Gui: return "gui";
    case ActionKind::Send: return "send";
    case ActionKind::Layout: return "layout";
    case ActionKind::Quit: return "quit";
  }
  return "";
}

namespace {
// Shortest text that reads back as the same float.
std::string FloatText(float v) {
  char buf[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

std::string QuoteIfSpaced(const std::string& s) {
  return s.find_first_of(" \t") == std::string::npos && !s.empty() ? s : "\"" + s + "\"";
}

std::string ArgText(const engine::MessageArg& arg) {
  if (const bool* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&arg)) {
    std::string t = FloatText(*f);
    // A whole float would read back as an int.
    if (t.find_first_of(".eEn") == std::string::npos) t += ".0";
    return t;
  }
  if (const std::string* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
  return "";
}
}  // namespace

std::string FormatScriptLine(const ScriptAction& a) {
  char at[40];
  // Whole microseconds, cut down: the action still comes due in its own frame.
  const double micros = std::floor(a.time * 1e6 + 1e-7);
  std::snprintf(at, sizeof at, "at %.6f ", micros / 1e6);
  std::string line = at;
  line += ActionWord(a.kind);
  switch (a.kind) {
    case ActionKind::Press:
    case ActionKind::Release:
    case ActionKind::Click: line += " " + a.name; break;
    case ActionKind::Gui: line += " \"" + a.name + "\""; break;
    case ActionKind::Axis:
    case ActionKind::Source:
    case ActionKind::Pad: {
      const bool padButton = a.kind == ActionKind::Pad && engine::ClassifySource("pad:" + a.name) == engine::SourceKind::Button;
      line += " " + a.name + " " + (padButton ? (a.value >= 0.5f ? "down" : "up") : FloatText(a.value));
      break;
    }
    case ActionKind::Key: line += " " + a.name + (a.down ? " down" : " up"); break;
    case ActionKind::Tap: line += " " + FloatText(a.x) + " " + FloatText(a.y); break;
    case ActionKind::Send: {
      line += " " + QuoteIfSpaced(a.name) + " " + QuoteIfSpaced(a.message);
      const std::string arg = ArgText(a.arg);
      if (!arg.empty()) line += " " + arg;
      break;
    }
    case ActionKind::Layout:
    case ActionKind::Quit: break;
  }
  return line;
}

bool Script::UsesPad() const {
  return std::any_of(actions.begin(), actions.end(), [](const ScriptAction& a) { return a.kind == ActionKind::Pad; });
}

std::optional<Script> LoadScriptFile(const std::string& path, std::string& error) {
  // A failed read leaves its reason in error, without a line number.
  auto text = engine::ReadFile(path, &error, kMaxScriptBytes);
  if (!text) return std::nullopt;
  return ParseScript(*text, path, error);
}

}  // namespace app
