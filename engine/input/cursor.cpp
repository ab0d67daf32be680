/*
 * Keeps the requested lock mode and visibility in one process-wide state and turns lock requests
 * away while locking is not allowed.
 */
#include "engine/input/cursor.h"

namespace engine {
namespace {
struct State {
  CursorLockMode lock = CursorLockMode::None;
  bool visible = true;
  bool lockingAllowed = true;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

CursorLockMode Cursor::lockState() { return S().lock; }
void Cursor::SetLockState(CursorLockMode mode) {
  // Freeing the cursor passes even then. A refused request is not remembered; it must be made
  // again once locking is allowed.
  if (mode != CursorLockMode::None && !S().lockingAllowed) return;
  S().lock = mode;
}
bool Cursor::visible() { return S().visible; }
void Cursor::SetVisible(bool visible) { S().visible = visible; }
bool Cursor::lockingAllowed() { return S().lockingAllowed; }
void Cursor::SetLockingAllowed(bool allowed) {
  S().lockingAllowed = allowed;
  if (!allowed) S().lock = CursorLockMode::None;
}
void Cursor::Reset() { S() = State{}; }

}  // namespace engine
