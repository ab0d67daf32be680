#include "framework/test_log_events.h"

namespace game {

TestLogEvents& TestLogEvents::Instance() {
  static TestLogEvents instance;
  return instance;
}

}  // namespace game
