// Screen size and sleep setting; cursor lock and visibility under the
// kit's "cursor locking allowed" setting.
#include <gtest/gtest.h>

#include "engine/input/cursor.h"
#include "engine/services/screen.h"

using namespace engine;

namespace {
// Screen and Cursor keep their state in static members. Resetting in a destructor puts it back on
// every way out of a test, including an early return.
struct ResetAfter {
  ~ResetAfter() {
    Screen::Reset();
    Cursor::Reset();
  }
};
}  // namespace

TEST(Screen, HeadlessDefaultIsAnHdScreenAndSizesStayPositive) {
  ResetAfter reset;
  Screen::Reset();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  // Zero and negative sizes are each raised to 1, so neither dimension can be zero when used as a
  // divisor.
  Screen::SetSize(0, -5);  // a minimised window
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);

  EXPECT_FALSE(Screen::neverSleep());
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  EXPECT_TRUE(Screen::neverSleep());
}

// A lock request made while locking is not allowed leaves the mode at None; it is not an error.
TEST(Cursor, LockRequestsAreTakenOnlyWhileLockingIsAllowed) {
  ResetAfter reset;
  Cursor::Reset();
  struct Case {
    bool allowed;
    CursorLockMode asked, got;
  };
  const Case cases[] = {
      {true, CursorLockMode::Locked, CursorLockMode::Locked},
      {true, CursorLockMode::Confined, CursorLockMode::Confined},
      {true, CursorLockMode::None, CursorLockMode::None},
      {false, CursorLockMode::Locked, CursorLockMode::None},
      {false, CursorLockMode::Confined, CursorLockMode::None},
  };
  for (const Case& c : cases) {
    // Without this a lock taken in one row could still be there when the next row is checked.
    Cursor::Reset();
    Cursor::SetLockingAllowed(c.allowed);
    Cursor::SetLockState(c.asked);
    EXPECT_EQ(Cursor::lockState(), c.got) << c.allowed << " " << static_cast<int>(c.asked);
  }
  // Turning locking off frees a locked cursor; visibility is always taken.
  Cursor::Reset();
  Cursor::SetLockState(CursorLockMode::Locked);
  Cursor::SetVisible(false);
  // Withdrawing the permission acts on a lock already held, but must leave the hidden state set
  // just before it alone.
  Cursor::SetLockingAllowed(false);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_FALSE(Cursor::visible());
  Cursor::SetVisible(true);
  EXPECT_TRUE(Cursor::visible());
}
