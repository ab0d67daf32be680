/*
 * Holds the screen size and sleep setting in one function-local static that the accessors share,
 * so it is ready whenever first used.
 */
#include "engine/services/screen.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  int sleepTimeout = Screen::kSystemSetting;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int width, int height) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { S().sleepTimeout = value; }
// Assigning a fresh State restores the member defaults, so a field added there is reset too.
void Screen::Reset() { S() = State{}; }

}  // namespace engine
