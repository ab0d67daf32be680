#include <gtest/gtest.h>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "support/trace.h"

namespace {
// Every test starts from a fresh process state: the log, the input kit, the
// preferences read, the game state and the save data are put back first.
class FreshProcessState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    engine::ResetProcessState();
    testsupport::Trace().clear();
  }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log from memory; standard error stays quiet.
  engine::Log::SetEcho(false);
  app::RegisterTypes();
  testsupport::RegisterTestTypes();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
