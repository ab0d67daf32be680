// Timed routines and scheduled calls, tick by tick.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/trace.h"

using namespace engine;
using testsupport::Frames;
using testsupport::Trace;
using Strings = std::vector<std::string>;

namespace {
// Steps a world frame by frame and checks when coroutine routines start, resume and end, and when
// repeating calls fire. Runner's routines append tagged lines, often with the frame number, to a
// log that the tests compare with frames worked out by hand. StartRoutine runs a routine up to its
// first wait before returning, and later frames resume it. A frame lasts 1/60 s at normal time
// scale and frames are counted from the start of the test's world, so each expected number depends
// on the Frames calls made before it.
struct Runner : Component {
  static constexpr const char* kTypeName = "RoutineRunner";
  std::vector<std::string> log;
  bool flag = false;

  // The tag is taken by value because a coroutine keeps its own copy of its parameters. A
  // reference to the caller's temporary string would dangle after the first wait.
  Routine Waiter(std::string tag, float seconds) {
    log.push_back(tag + ":start");
    co_await Wait(seconds);
    log.push_back(tag + ":woke@" + std::to_string(Time::frameCount()));
  }
  Routine Looper(std::string tag) {
    for (;;) {
      log.push_back(tag + "@" + std::to_string(Time::frameCount()));
      // Gives control back on each pass; without it the loop would never return from StartRoutine.
      co_await NextFrame();
    }
  }
  Routine Until() {
    // The condition reads `flag` through `this` when it is tested, so a test can change it between
    // frames.
    co_await WaitUntil([this] { return flag; });
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  Routine Inner() {
    log.push_back("inner:start");
    co_await Wait(0.1f);
    log.push_back("inner:end");
  }
  Routine Outer() {
    log.push_back("outer:start");
    co_await Inner();
    log.push_back("outer:end@" + std::to_string(Time::frameCount()));
  }
  Routine Immediate() {
    log.push_back("immediate");
    co_return;
  }
  Routine OuterOfImmediate() {
    co_await Immediate();
    log.push_back("after-immediate@" + std::to_string(Time::frameCount()));
  }
  Routine WaitFor(RoutineHandle h) {
    co_await h;
    log.push_back("joined@" + std::to_string(Time::frameCount()));
  }
};

struct Bad : Component {
  static constexpr const char* kTypeName = "BadRoutine";
  Routine Boom() {
    // Suspends first, so that the exception is raised while a frame resumes the routine and not
    // inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("broken");
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = w.CreateObject("Owner");
    r = obj->AddComponent<Runner>();
  }
  World w;
  GameObject* obj = nullptr;
  Runner* r = nullptr;
};
}  // namespace

TEST_F(Routines, RunAtOnceThenResumeOnTheFirstFrameAtOrAfterTheTarget) {
  Frames(w, 1);  // frame 1, t = 1/60
  r->StartRoutine("a", r->Waiter("a", 0.05f));  // due at t = 0.0667: frame 4
  r->StartRoutine("zero", r->Waiter("zero", 0));
  r->StartRoutine("neg", r->Waiter("neg", -1));
  EXPECT_EQ(r->log, (Strings{"a:start", "zero:start", "neg:start"}));
  Frames(w, 1);
  // Waits of zero or less still give up the current frame. Both wake in the next one, in the order
  // they were started.
  EXPECT_EQ(r->log, (Strings{"a:start", "zero:start", "neg:start", "zero:woke@2", "neg:woke@2"}));
  Frames(w, 1);
  // Frame 3 is t = 0.05, short of the 0.0667 that "a" waits for, so nothing is added.
  EXPECT_EQ(r->log.size(), 5u);
  Frames(w, 1);
  EXPECT_EQ(r->log.back(), "a:woke@4");
}

TEST_F(Routines, GameTimeWaitsFreezeAtTimeScaleZeroFrameWaitsDoNot) {
  r->StartRoutine("w", r->Waiter("w", 0.5f));
  r->StartRoutine("loop", r->Looper("loop"));
  Time::SetTimeScale(0);
  Frames(w, 120);
  EXPECT_EQ(w.time().deltaTime, 0.0f);
  EXPECT_EQ(w.time().smoothDeltaTime, 0.0f);
  EXPECT_EQ(w.time().time, 0.0);
  // Unscaled time goes on while the game is frozen: 120 frames of 1/60 s make 2 s.
  EXPECT_NEAR(w.time().unscaledTime, 2.0, 1e-5);
  // The looper ran every frame; the waiter did not wake.
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "w:woke@" + std::to_string(w.time().frameCount)), 0);
  EXPECT_EQ(r->log.back(), "loop@120");
  // At half speed a frame adds 1/120 s, so the full 0.5 s wait needs 60 more frames and ends in
  // frame 180.
  Time::SetTimeScale(0.5f);
  Frames(w, 59);  // 59 frames of 1/120 s: t = 0.4917
  EXPECT_EQ(std::find(r->log.begin(), r->log.end(), "w:woke@179"), r->log.end());
  Frames(w, 1);  // t = 0.5
  EXPECT_NE(std::find(r->log.begin(), r->log.end(), "w:woke@180"), r->log.end());
}

TEST_F(Routines, StopByNameStopsEveryInstanceAndOthersGoOn) {
  r->StartRoutine("Reload", r->Looper("r1"));
  r->StartRoutine("Reload", r->Looper("r2"));
  r->StartRoutine("Other", r->Looper("o"));
  EXPECT_TRUE(r->IsRoutineRunning("Reload"));
  r->StopRoutine("Reload");
  EXPECT_FALSE(r->IsRoutineRunning("Reload"));
  // Each looper logged a line when it was started; those are dropped so that only later frames
  // count.
  r->log.clear();
  Frames(w, 2);
  EXPECT_EQ(r->log, (Strings{"o@1", "o@2"}));
  r->StopAllRoutines();
  r->log.clear();
  Frames(w, 2);
  EXPECT_TRUE(r->log.empty());
}

TEST_F(Routines, DeactivationStopsRoutinesDisablingDoesNot) {
  r->StartRoutine("loop", r->Looper("loop"));
  r->SetEnabled(false);
  r->log.clear();
  Frames(w, 2);
  EXPECT_EQ(r->log, (Strings{"loop@1", "loop@2"}));
  // Switching the object off and straight on again, with no frame between, is enough to end its
  // routines.
  obj->SetActive(false);
  obj->SetActive(true);
  r->log.clear();
  Frames(w, 2);
  EXPECT_TRUE(r->log.empty());  // nothing restarts them
  EXPECT_FALSE(r->IsRoutineRunning("loop"));
  // An inactive object refuses new routines with a warning.
  obj->SetActive(false);
  // The refused start returns a handle that tests as false.
  EXPECT_FALSE(r->StartRoutine("late", r->Looper("late")));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Routine \"late\" not started: \"Owner\" is inactive"));
}

TEST_F(Routines, DestroyingTheOwnerStopsItsRoutines) {
  r->StartRoutine("loop", r->Looper("loop"));
  w.Destroy(obj);
  // The count is read after a frame, so the check holds whether Destroy acts at once or at the end
  // of the frame.
  Frames(w, 1);
  EXPECT_EQ(w.routines().ActiveCount(), 0u);
}

TEST_F(Routines, NestedRoutineResumesOuterAfterInnerAndStopKillsBoth) {
  r->StartRoutine("outer", r->Outer());
  EXPECT_EQ(r->log, (Strings{"outer:start", "inner:start"}));
  Frames(w, 6);  // t = 0.1
  EXPECT_EQ(r->log, (Strings{"outer:start", "inner:start", "inner:end", "outer:end@6"}));

  r->log.clear();
  r->StartRoutine("outer", r->Outer());
  // The awaited inner routine is counted separately from the outer one.
  EXPECT_EQ(w.routines().ActiveCount(), 2u);
  r->StopRoutine("outer");
  EXPECT_EQ(w.routines().ActiveCount(), 0u);
  // Ten frames go well past the inner wait of 0.1 s, so either routine would have logged again had
  // it survived.
  Frames(w, 10);
  EXPECT_EQ(r->log, (Strings{"outer:start", "inner:start"}));

  r->log.clear();
  r->StartRoutine("x", r->OuterOfImmediate());
  // Immediate ends without suspending, so the outer routine carries on within StartRoutine, with
  // no frame in between. The number is 16 because 6 and 10 frames ran earlier in the test.
  EXPECT_EQ(r->log, (Strings{"immediate", "after-immediate@16"}));
}

TEST_F(Routines, WaitUntilAndWaitForAnotherRoutine) {
  r->StartRoutine("until", r->Until());
  RoutineHandle waiter = r->StartRoutine("w", r->Waiter("w", 0.05f));
  r->StartRoutine("join", r->WaitFor(waiter));
  Frames(w, 2);
  // Set after frame 2, so the condition is first seen to be true in frame 3.
  r->flag = true;
  Frames(w, 1);
  EXPECT_NE(std::find(r->log.begin(), r->log.end(), "until@3"), r->log.end());
  Frames(w, 1);
  // The waiter woke in frame 3 (t = 0.05); the joiner, started after it, in the same pass.
  EXPECT_NE(std::find(r->log.begin(), r->log.end(), "w:woke@3"), r->log.end());
  EXPECT_NE(std::find(r->log.begin(), r->log.end(), "joined@3"), r->log.end());
}

TEST_F(Routines, ScheduledRepeatingCallsKeepTheirPhaseAndAreCancelled) {
  std::vector<uint64_t> fired;
  r->InvokeRepeating("Tick", [&] { fired.push_back(Time::frameCount()); }, 0, 1);
  Frames(w, 1);
  EXPECT_EQ(fired, (std::vector<uint64_t>{1}));  // delay 0 fires in the first frame
  // The repeats are measured from the scheduled time and not from the first firing. Counting from
  // frame 1 would give 61 and 121 instead.
  Frames(w, 130);
  // Scheduled at t = 0: due at t = 1 (frame 60) and t = 2 (frame 120).
  EXPECT_EQ(fired, (std::vector<uint64_t>{1, 60, 120}));
  EXPECT_TRUE(r->IsInvoking("Tick"));
  r->CancelInvoke();
  EXPECT_FALSE(r->IsInvoking("Tick"));
  Frames(w, 120);
  EXPECT_EQ(fired.size(), 3u);

  // Frozen at time scale 0; stopped by deactivation.
  r->InvokeRepeating("Tick", [&] { fired.push_back(Time::frameCount()); }, 0.5f, 0.5f);
  Time::SetTimeScale(0);
  Frames(w, 100);
  EXPECT_EQ(fired.size(), 3u);
  Time::SetTimeScale(1);
  // The 100 frozen frames used up none of the delay, so these 30 frames supply the whole 0.5 s and
  // cause one firing.
  Frames(w, 30);
  EXPECT_EQ(fired.size(), 4u);
  obj->SetActive(false);
  obj->SetActive(true);
  // A full second at a 0.5 s interval would have fired twice more if the call had survived
  // deactivation.
  Frames(w, 60);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Routines, FaultInsideARoutineIsReportedAndEndsOnlyThatRoutine) {
  auto* b = obj->AddComponent<Bad>();
  b->StartRoutine("Boom", b->Boom());
  r->StartRoutine("loop", r->Looper("loop"));
  // Boom throws in the first frame; the second shows that the loop goes on and that the fault is
  // not reported again.
  Frames(w, 2);
  EXPECT_EQ(w.faultCount(), 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Uncaught fault in routine: routine \"Boom\": broken"));
  EXPECT_EQ(w.routines().ActiveCount(), 1u);
}
