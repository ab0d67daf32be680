#include "engine/input/cursor.h"

#include "engine/core/trace.h"
#include "engine/core/trace_kinds.h"

namespace engine {
namespace {
struct State {
  CursorLockMode lock = CursorLockMode::None;  // as asked
  bool visible = true;                         // as asked
  bool lockingAllowed = true;
  int freeHolds = 0;
  bool lockedReported = false;  // the locked state the trace last heard of
};
State& S() {
  static State s;
  return s;
}

// Tells the trace when the cursor's effect changed between locked and free.
void Report() {
  State& s = S();
  const bool locked = Cursor::lockState() != CursorLockMode::None;
  if (locked == s.lockedReported) return;
  s.lockedReported = locked;
  trace::Emit(kinds::Cursor, {{"locked", locked}});
}
}  // namespace

CursorLockMode Cursor::lockState() { return S().freeHolds > 0 ? CursorLockMode::None : S().lock; }
void Cursor::SetLockState(CursorLockMode mode) {
  if (mode != CursorLockMode::None && !S().lockingAllowed) return;
  S().lock = mode;
  Report();
}
bool Cursor::visible() { return S().freeHolds > 0 || S().visible; }
void Cursor::SetVisible(bool visible) { S().visible = visible; }
bool Cursor::lockingAllowed() { return S().lockingAllowed; }
void Cursor::SetLockingAllowed(bool allowed) {
  S().lockingAllowed = allowed;
  if (!allowed) S().lock = CursorLockMode::None;
  Report();
}
void Cursor::HoldFree() {
  ++S().freeHolds;
  Report();
}
void Cursor::ReleaseFree() {
  if (S().freeHolds > 0) --S().freeHolds;
  Report();
}
bool Cursor::heldFree() { return S().freeHolds > 0; }
void Cursor::Reset() { S() = State{}; }

}  // namespace engine
