#pragma once
// The game log: three levels, printed as "[info] TEXT" on standard error and
// kept in memory so tests can read what was said.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& Lines();
  static void Clear();
  // Tests silence standard error; the memory copy is always kept.
  static void SetEcho(bool echo);
  static bool echo();
  // Memory copy is capped so a long run cannot grow without bound.
  static void SetCapacity(size_t lines);

  static bool Contains(std::string_view text);
  static bool Contains(LogLevel level, std::string_view text);
  static size_t Count(std::string_view text);
  static const char* Prefix(LogLevel level);
};

}  // namespace engine
