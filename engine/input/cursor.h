#pragma once
// The pointer's cursor: locked to the window (for mouse look) and shown or
// hidden. Game code asks; the window applies it after each frame. Headless
// runs keep the state only.
//
// The input kit's "cursor locking allowed" setting says whether locking
// means anything on this device: on by default, off on phones (the
// Android platform), where there is no pointer to lock. While it is off, a
// request to lock (or confine) is not taken: the cursor stays free.
// Visibility is always taken.
//
// A shown panel that holds the game until it is tapped (a briefing, an end
// screen) holds the cursor free: while any hold is on, the cursor reads as
// free and shown whatever is asked, so the pointer is a finger; once the last
// hold goes, what was asked meanwhile applies again. The run trace records
// each change between locked and free (`cursor`).
namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool visible();
  static void SetVisible(bool visible);

  static bool lockingAllowed();
  // Turning it off frees a locked cursor.
  static void SetLockingAllowed(bool allowed);

  static void HoldFree();
  static void ReleaseFree();
  static bool heldFree();

  // Free, shown, locking allowed, no hold (process reset between tests).
  static void Reset();
};

}  // namespace engine
