#pragma once
// The analytics hook. Process-wide, created on first use; both operations
// take an event text ("Level 3 Start", "Level 3 win", ...). Nothing is sent
// anywhere; the run trace records each text.
#include <string_view>

namespace game {

class TestLogEvents {
 public:
  static TestLogEvents& Instance();
  void EventStart(std::string_view eventText);
  void EventEnd(std::string_view eventText);

 private:
  TestLogEvents() = default;
};

}  // namespace game
