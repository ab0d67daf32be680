// A steady frame of automatic fire allocates nothing: the decision, the
// casts, the hits on a target and the effects.

#include "support/alloc_count.h"
#include "weapons/firing_fixture.h"

namespace {

using FiringFrames = zorn_test::FiringRange;

TEST_F(FiringFrames, AutomaticFireAllocatesNothingOnceSettled) {
  const alloccount::CountLibraryAllocations libraryHooks;
  weapon->ammo = 900;
  weapon->bulletsPerClip = 500;  // no reload in the measured stretch
  weapon->bulletsLeft = 500;
  weapon->useRecoilIncrease = true;
  Settle();
  Press("Fire");
  Play(1.0f);
  const int before = part->hits;
  // As in play: no run trace (its sound lines name the source's path).
  engine::trace::Close();
  const long n = alloccount::Measure([&] { Play(2.0f); });
  Press("Fire", false);
  EXPECT_EQ(n, 0);
  EXPECT_GT(part->hits - before, 15) << "it really fired and hit";
}

}  // namespace
