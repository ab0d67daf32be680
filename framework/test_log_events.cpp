/*
 * Writes each event text to the run trace under the Analytics kind, with the "op" field telling a
 * start from an end.
 */
#include "framework/test_log_events.h"

#include "framework/trace_kinds.h"

namespace game {

TestLogEvents& TestLogEvents::Instance() {
  static TestLogEvents instance;
  return instance;
}

void TestLogEvents::EventStart(std::string_view eventText) {
  engine::trace::Emit(kinds::Analytics, {{"op", "EventStart"}, {"text", eventText}});
}

void TestLogEvents::EventEnd(std::string_view eventText) {
  engine::trace::Emit(kinds::Analytics, {{"op", "EventEnd"}, {"text", eventText}});
}

}  // namespace game
