// Steady frames with armed mines, and a blast once the yard is warm (an
// earlier blast has played its effect and sound), allocate nothing.
#include <nlohmann/json.hpp>

#include "engine/scene/clone.h"
#include "support/alloc_count.h"
#include "world/explosive_object.h"
#include "world/mine_explosion.h"
#include "world/yard_fixture.h"

namespace {

using zorn_test::BlastYard;

TEST_F(BlastYard, FramesWithTenArmedMinesAllocateNothing) {
  const alloccount::CountLibraryAllocations libraryHooks;
  engine::GameObject* mine = Find("Edge Mine");
  for (int i = 0; i < 5; ++i) engine::Instantiate(*mine, {-30, 0.3f, 4.0f * i}, engine::Identity());
  Play("", 3.0f);  // settled, and the physics broad phase has sorted the moved ones away
  int armed = 0;
  std::vector<game::MineExplosion*> mines;
  w.FindObjectsOfType(mines);
  for (game::MineExplosion* m : mines) armed += !m->isRadiusCollider && !m->detonated && m->inPosition;
  ASSERT_EQ(armed, 10);
  engine::trace::Close();  // as in play
  EXPECT_EQ(alloccount::Measure([&] { Play("", 2.0f); }), 0);
}

TEST_F(BlastYard, AWarmBlastAllocatesNothing) {
  const alloccount::CountLibraryAllocations libraryHooks;
  // A first barrel and a first mine warm the effects and the sounds; they are
  // cleared away before the measure (removing an object is not the blast).
  Play("at 0.5 send \"Yard/Test Barrel\" ApplyDamage 100\nat 0.5 send \"Edge Mine\" ApplyDamage 1\n", 8.0f);  // and the pushed bodies at rest
  ASSERT_EQ(Lines("cleanup").size(), 2u);
  engine::trace::Close();
  // The line of barrels (five blasts, 0.2 s apart) and the three mines on the
  // slope, which go off together.
  auto* first = Get<game::ExplosiveObject>("Barrels/Barrel 1");
  auto* mine = Get<game::MineExplosion>("Mines/Slope Mine 1");
  auto* last = Get<game::ExplosiveObject>("Barrels/Barrel 5");
  auto* lastMine = Get<game::MineExplosion>("Mines/Slope Mine 3");
  const long n = alloccount::Measure([&] {
    first->ApplyDamage(100);
    mine->ApplyDamage(1);
    Play("", 1.1f);
  });
  EXPECT_TRUE(last->exploded());
  EXPECT_TRUE(lastMine->detonated);
  EXPECT_EQ(n, 0);
}

}  // namespace
