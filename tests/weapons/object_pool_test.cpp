// The level's object pool: copies made once, handed out in turn, the oldest
// taken again when all are out; one-off sounds through its sound entry.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "support/run_trace_file.h"
#include "weapons/effects_fixture.h"
#include "weapons/play_clip_at.h"

namespace {

using zorn_test::EffectsFixture;

// A pool entry gets its copies in the frames after it is set up; SpawnPooledObj then hands them
// out in turn, placed and active, and RecyclePooledObj takes one back. The tests fill the entries
// by hand, run a frame and follow the copies by address. The sound test asks PlayClipAt for a
// source and counts frames until its object goes inactive.
TEST(ObjectPool, HandsOutInTurnAndTakesTheOldestAgainWhenAllAreOut) {
  engine::World w;
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("pool-trace"));
  engine::GameObject* original = w.CreateObject("Crate Template");
  original->SetActive(false);
  engine::GameObject* poolObj = w.CreateObject("Pool");
  auto* pool = poolObj->AddComponent<game::KivObjectPool>();
  pool->objRegistry.resize(2);
  pool->objRegistry[0].templateObj = original;
  pool->objRegistry[0].poolSize = 3;
  pool->objRegistry[1].poolSize = 5;  // no template: no copies
  // The registry has to be complete before this frame, since the copies are made in it.
  testsupport::Frames(w, 1);

  ASSERT_EQ(pool->objRegistry[0].pooledObjs.size(), 3u);
  EXPECT_TRUE(pool->objRegistry[1].pooledObjs.empty());
  for (const auto& copy : pool->objRegistry[0].pooledObjs) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &poolObj->transform());
  }
  std::vector<engine::GameObject*> got;
  for (int i = 0; i < 4; ++i)
    got.push_back(pool->SpawnPooledObj(0, {float(i), 2, 0}, engine::Identity()));
  const auto& copies = pool->objRegistry[0].pooledObjs;
  // Four requests on three copies give 0, 1, 2 and then 0 again, now at the fourth request's x of
  // 3.
  EXPECT_EQ(got[0], copies[0].get());
  EXPECT_EQ(got[1], copies[1].get());
  EXPECT_EQ(got[2], copies[2].get());
  EXPECT_EQ(got[3], copies[0].get()) << "the oldest is taken again";
  EXPECT_TRUE(got[3]->activeSelf());
  EXPECT_FLOAT_EQ(got[3]->transform().position().x, 3) << "moved to the new place";
  EXPECT_EQ(pool->objRegistry[0].pooledObjs.size(), 3u) << "never grows";

  // Unusable entries give nothing and take nothing.
  EXPECT_EQ(pool->SpawnPooledObj(1, {0, 0, 0}, engine::Identity()), nullptr);
  EXPECT_EQ(pool->SpawnPooledObj(7, {0, 0, 0}, engine::Identity()), nullptr);
  EXPECT_EQ(pool->SpawnPooledObj(-1, {0, 0, 0}, engine::Identity()), nullptr);

  // Handed back: a child of the pool again, idle.
  engine::GameObject* elsewhere = w.CreateObject("Shelf");
  // Moved away first, as a copy still under the pool would pass the parent check without being
  // handed back.
  got[1]->transform().SetParent(&elsewhere->transform());
  pool->RecyclePooledObj(0, got[1]);
  EXPECT_EQ(got[1]->transform().parent(), &poolObj->transform());
  EXPECT_FALSE(got[1]->activeSelf());

  testsupport::Frames(w, 1);
  runTrace.Close();
  const auto reuse = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "pool_reuse");
  // Just the fourth request took a copy that was still out; the refused requests and the hand-back
  // trace no reuse.
  ASSERT_EQ(reuse.size(), 1u);
  EXPECT_EQ(reuse[0]["pool"], 0);
  EXPECT_EQ(reuse[0]["index"], 0);
}

TEST(ObjectPool, CopiesWakeOnlyWhenHandedOut) {
  engine::World w;
  engine::GameObject* original = w.CreateObject("Shell Template");
  original->SetActive(false);
  original->AddComponent<testsupport::Tracer>()->label = "shell";
  auto* pool = w.CreateObject("Pool")->AddComponent<game::KivObjectPool>();
  pool->objRegistry.resize(1);
  pool->objRegistry[0].templateObj = original;
  pool->objRegistry[0].poolSize = 2;
  testsupport::Frames(w, 1);
  ASSERT_EQ(pool->objRegistry[0].pooledObjs.size(), 2u);
  EXPECT_TRUE(testsupport::Trace().empty()) << "a copy in the pool has not woken";

  engine::GameObject* shell = pool->SpawnPooledObj(0, {1, 0, 0}, engine::Identity());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(testsupport::Trace(), (std::vector<std::string>{"shell.Awake", "shell.OnEnable"}));
}

TEST(ObjectPool, ACopyDestroyedWithWhatItSatOnIsMadeAgain) {
  engine::World w;
  engine::GameObject* original = w.CreateObject("Mark");
  original->SetActive(false);
  auto* pool = w.CreateObject("Pool")->AddComponent<game::KivObjectPool>();
  pool->objRegistry.resize(1);
  pool->objRegistry[0].templateObj = original;
  pool->objRegistry[0].poolSize = 2;
  testsupport::Frames(w, 1);
  engine::GameObject* first = pool->SpawnPooledObj(0, {0, 0, 0}, engine::Identity());
  engine::GameObject* wall = w.CreateObject("Wall");
  // As a child of the wall, the copy is destroyed along with it. The pointer to it must not be
  // used after the next frame.
  first->transform().SetParent(&wall->transform());
  w.Destroy(wall);
  testsupport::Frames(w, 1);
  // This request gets the second copy, so the following one comes round to the place of the
  // destroyed copy.
  pool->SpawnPooledObj(0, {0, 0, 0}, engine::Identity());
  engine::GameObject* again = pool->SpawnPooledObj(0, {1, 0, 0}, engine::Identity());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->activeInHierarchy());
  // The new copy fills the lost one's place and is not added at the end.
  EXPECT_EQ(pool->objRegistry[0].pooledObjs.size(), 2u);
}

using PooledSounds = EffectsFixture;

TEST_F(PooledSounds, PlayClipAtSetsUpASourceThatSwitchesOffAfterTheClip) {
  auto clip = engine::AudioClip::Make("Thud", 0.5f);
  // Volume, blend, pitch and minimum distance are neighbouring numbers, so a mix-up between
  // unequal ones shows in the checks below.
  engine::AudioSource* a = game::PlayClipAt(clip, {1, 2, 3}, 0.6f, 1, 1.5f, 3, 500);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->clip, clip);
  EXPECT_FLOAT_EQ(a->volume, 0.6f);
  EXPECT_FLOAT_EQ(a->pitch, 1.5f);
  EXPECT_FLOAT_EQ(a->minDistance, 3);
  EXPECT_FLOAT_EQ(a->spatialBlend, 1);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->transform().position().z, 3);
  testsupport::Frames(w, 20);  // 0.33 s: the clip's length counts, not its pitch
  EXPECT_TRUE(a->gameObject().activeSelf());
  // That makes 32 frames, 0.53 s, just past the clip's 0.5 s.
  testsupport::Frames(w, 12);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(game::PlayClipAt(nullptr, {0, 0, 0}, 1, 1, 1, 1, 500), nullptr);
}

}  // namespace
