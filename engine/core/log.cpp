#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/trace_kinds.h"

namespace engine {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  size_t capacity = 200000;
};
LogState& State() {
  // Built on first use, so logging also works while other static objects are being constructed.
  static LogState s;
  return s;
}
}  // namespace

const char* Log::Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

namespace {
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  trace::Emit(kinds::Log, {{"level", LevelName(level)}, {"text", text}});
  if (s.echo) {
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  // Dropping the older half at once keeps the costly shift rare: at 200000 lines, 100000 go.
  if (s.lines.size() >= s.capacity) s.lines.erase(s.lines.begin(), s.lines.begin() + s.capacity / 2);
  s.lines.push_back({level, std::string(text)});
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
bool Log::echo() { return State().echo; }
void Log::SetCapacity(size_t lines) { State().capacity = lines < 2 ? 2 : lines; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

bool Log::Contains(LogLevel level, std::string_view text) {
  for (const auto& l : State().lines)
    if (l.level == level && l.text == text) return true;
  return false;
}

// Compares whole texts; a line that merely includes the text does not count.
size_t Log::Count(std::string_view text) {
  size_t n = 0;
  for (const auto& l : State().lines)
    if (l.text == text) ++n;
  return n;
}

}  // namespace engine
