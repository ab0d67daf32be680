// Cursor lock and visibility under the kit's "cursor locking allowed" setting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/cursor.h"
#include "engine/widgets/modal_panel.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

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

// A panel that waits for a tap frees the pointer while it shows, though the
// view asks for the lock every frame; once it goes the lock is back.
TEST(Cursor, AShownModalPanelHoldsTheCursorFree) {
  World w;
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("cursor-trace"));
  GameObject* briefing = w.CreateObject("Briefing");
  briefing->SetActive(false);
  briefing->AddComponent<ModalPanel>();
  GameObject* endScreen = w.CreateObject("End Screen");
  endScreen->SetActive(false);
  endScreen->AddComponent<ModalPanel>();
  auto lookLocks = [&] {
    Cursor::SetLockState(CursorLockMode::Locked);  // as the mouse look does each frame
    Cursor::SetVisible(false);
    testsupport::Frames(w, 1);
  };
  struct Step {
    const char* what;
    GameObject* object;
    bool active;
    bool locked;
    bool destroy = false;
  };
  const Step steps[] = {
      {"in play", nullptr, false, true},
      {"the briefing shows", briefing, true, false},
      {"and the end screen over it", endScreen, true, false},
      {"the briefing goes, the end screen stays", briefing, false, false},
      {"the end screen goes", endScreen, false, true},
      {"shown again", briefing, true, false},
      {"destroyed while shown", briefing, false, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.destroy) w.Destroy(s.object);
    else if (s.object) s.object->SetActive(s.active);
    lookLocks();
    EXPECT_EQ(Cursor::lockState() == CursorLockMode::Locked, s.locked);
    EXPECT_EQ(Cursor::visible(), !s.locked) << "a free pointer shows";
  }
  runTrace.Close();
  std::vector<bool> changes;
  for (const auto& l : testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "cursor"))
    changes.push_back(l["locked"].get<bool>());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true}));
}
