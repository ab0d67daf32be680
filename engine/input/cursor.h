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

  // Free, shown, locking allowed (process reset between tests).
  static void Reset();
};

}  // namespace engine
