/*
 * Takes one component through its life in a World and checks that Awake, Start, Update, a
 * coroutine and the destruction each fall in the expected frame.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
struct Counter : Component {
  static constexpr const char* kTypeName = "SmokeCounter";
  int updates = 0, starts = 0, awakes = 0, resumed = 0;
  void Awake() override { ++awakes; }
  void Start() override { ++starts; StartRoutine("Tick", Tick()); }
  void Update() override { ++updates; }
  Routine Tick() {
    co_await Wait(0.5f);
    ++resumed;
    co_await NextFrame();
    ++resumed;
  }
};
}  // namespace

TEST(Smoke, UpdateRoutineDestroy) {
  World w;
  GameObject* o = w.CreateObject("A");
  auto* c = o->AddComponent<Counter>();
  EXPECT_EQ(c->awakes, 1);
  // Start runs in frame 1, so the 0.5 s wait ends 30 frames later, in frame 31, and NextFrame
  // resumes in frame 32.
  for (int i = 0; i < 31; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(c->starts, 1);
  EXPECT_EQ(c->updates, 31);
  EXPECT_EQ(c->resumed, 1);
  w.Frame(1.0f / 60);
  EXPECT_EQ(c->resumed, 2);
  Ref<Counter> ref(c);
  // Destroy only marks the object; it stays valid until the next frame has run.
  w.Destroy(o);
  EXPECT_TRUE(ref);
  w.Frame(1.0f / 60);
  EXPECT_FALSE(ref);
}
