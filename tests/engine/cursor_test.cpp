// Cursor lock and visibility under the kit's "cursor locking allowed" setting.
#include <gtest/gtest.h>

#include "engine/input/cursor.h"

using namespace engine;

// Both settings are static on Cursor and outlast a case, so the order of the calls matters
// throughout.
TEST(Cursor, LockRequestsAreTakenOnlyWhileLockingIsAllowed) {
  struct Case {
    bool allowed;
    CursorLockMode asked, got;
  };
  // With locking disallowed, Locked and Confined both end as None: the request is dropped, not
  // kept as asked.
  const Case cases[] = {
      {true, CursorLockMode::Locked, CursorLockMode::Locked},
      {true, CursorLockMode::Confined, CursorLockMode::Confined},
      {true, CursorLockMode::None, CursorLockMode::None},
      {false, CursorLockMode::Locked, CursorLockMode::None},
      {false, CursorLockMode::Confined, CursorLockMode::None},
  };
  for (const Case& c : cases) {
    // Locking is allowed while the mode is put back to None, so that every case starts unlocked
    // whatever the one before it left.
    Cursor::SetLockingAllowed(true);
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetLockingAllowed(c.allowed);
    Cursor::SetLockState(c.asked);
    EXPECT_EQ(Cursor::lockState(), c.got) << c.allowed << " " << static_cast<int>(c.asked);
  }
  // Turning locking off frees a locked cursor; visibility is always taken.
  Cursor::SetLockingAllowed(true);
  Cursor::SetLockState(CursorLockMode::Locked);
  Cursor::SetVisible(false);
  // No new SetLockState follows: withdrawing permission must release the lock by itself.
  Cursor::SetLockingAllowed(false);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_FALSE(Cursor::visible());
  Cursor::SetVisible(true);
  EXPECT_TRUE(Cursor::visible());
}
