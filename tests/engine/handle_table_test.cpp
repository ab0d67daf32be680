// The process-wide handle table across a process reset: a run made after a
// reset gets the slots a fresh process would give it, so whatever orders by
// slot (contact pairs, trigger calls) orders the same in both.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/process_state.h"

namespace {

struct Plain : engine::Object {};

std::vector<uint32_t> SlotsOfThree(bool releaseInOrder) {
  std::vector<std::unique_ptr<Plain>> made;
  std::vector<uint32_t> slots;
  for (int i = 0; i < 3; ++i) {
    made.push_back(std::make_unique<Plain>());
    slots.push_back(made.back()->handleIndex());
  }
  if (releaseInOrder) {
    for (auto& p : made) p.reset();
  } else {
    made.clear();
  }
  return slots;
}

TEST(HandleTable, AfterAResetSlotsGoOutLowestFirstWhateverWasReleasedLast) {
  for (bool inOrder : {true, false}) {
    SCOPED_TRACE(inOrder);
    engine::ResetProcessState();
    const std::vector<uint32_t> first = SlotsOfThree(inOrder);
    EXPECT_TRUE(first[0] < first[1] && first[1] < first[2]);
    engine::ResetProcessState();
    EXPECT_EQ(SlotsOfThree(inOrder), first);
  }
}

TEST(HandleTable, AReferenceKeptAcrossAResetReadsAbsent) {
  engine::ResetProcessState();
  auto p = std::make_unique<Plain>();
  const uint32_t slot = p->handleIndex(), gen = p->handleGen();
  p.reset();
  engine::ResetProcessState();
  auto q = std::make_unique<Plain>();
  ASSERT_EQ(q->handleIndex(), slot);
  EXPECT_EQ(engine::HandleTable::Instance().Get(slot, gen), nullptr);
  EXPECT_EQ(engine::HandleTable::Instance().Get(slot, q->handleGen()), q.get());
}

}  // namespace
