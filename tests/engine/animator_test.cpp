// Animators: parameters, states and transitions, clips writing fields and
// transforms, events, and where in the frame it all happens.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/core/trace.h"
#include "support/run_trace_file.h"
#include "support/temp_assets.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {
// Fractions such as 31/32 can be checked closely because sums of this step carry no rounding
// error.
constexpr float kDt = 1.0f / 64;  // exact in binary: 64 frames are 1 s

// What the clips drive and the operations their events call.
struct Bob : Component {
  // The clips' "component" keys use this string, not the C++ name.
  static constexpr const char* kTypeName = "AnimTestBob";
  static void Reflect(TypeBuilder<Bob>& t);
  Vector3 camPosAnim{0};
  float weight = 0;
  int step = 0;
  bool flag = false;
  Color tint;
  int footsteps = 0;
  std::vector<int> roots;
  void FootstepSfx() { ++footsteps; }
  void Root(int n) { roots.push_back(n); }
};
// The names given here are what clip JSON refers to: "property" finds a field, with an optional
// part such as camPosAnim.y, and an event's "function" finds a message. The counters footsteps and
// roots are left out because the messages write them and the tests read them directly.
void Bob::Reflect(TypeBuilder<Bob>& t) {
  t.field("camPosAnim", &Bob::camPosAnim)
      .field("weight", &Bob::weight)
      .field("step", &Bob::step)
      .field("flag", &Bob::flag)
      .field("tint", &Bob::tint)
      .message("FootstepSfx", &Bob::FootstepSfx)
      .message("Root", &Bob::Root);
}

// Reads the animated value during the frame's own passes.
struct Reader : Component {
  static constexpr const char* kTypeName = "AnimTestReader";
  Bob* bob = nullptr;
  // Minus one lies outside the 0 to 1 range of Idle's curve, so a pass that never ran cannot look
  // like a value that was read.
  float inUpdate = -1, inLateUpdate = -1;
  void Update() override { inUpdate = bob->camPosAnim.y; }
  void LateUpdate() override { inLateUpdate = bob->camPosAnim.y; }
};

// Run has no clip, and no transition leads to Fields or Move, so tests reach those two through
// Play. Blend's default of 0.5 already passes the "greater than 0.25" condition, so AnimState 2
// alone would take Idle to Run unless Blend is lowered first. Shoot is reachable from the other
// states through "*".
constexpr const char* kController = R"({
  "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Fire", "type": "trigger"},
                 {"name": "AnimState", "type": "int"}, {"name": "Blend", "type": "float", "default": 0.5}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "animations/Idle.json"},
             {"name": "Walk", "clip": "animations/Walk.json", "speed": 2},
             {"name": "Shoot", "clip": "animations/Shoot.json", "loop": false},
             {"name": "Run"},
             {"name": "Fields", "clip": "animations/Fields.json", "loop": false},
             {"name": "Move", "clip": "animations/Move.json"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "AnimState", "mode": "equals", "value": 2},
                                                 {"parameter": "Blend", "mode": "greater", "value": 0.25}]},
    {"from": "*", "to": "Shoot", "conditions": [{"parameter": "Fire"}]},
    {"from": "Shoot", "to": "Idle", "exitTime": 1}
  ]
})";

// Each test starts with a rig already activated and sitting in Idle at progress 0, with no frame
// run yet. That is why the first frame already moves Idle forward by 1/64 s, while a state entered
// by a transition during a frame ends that frame at progress 0.
class Animators : public ::testing::Test {
 protected:
  // The order matters: clip files come before the controller that names them, child objects before
  // the animator that binds to their paths, and the controller is assigned before the object
  // becomes active.
  void SetUp() override {
    // The clips look Bob up by type name, so the type is made known before any of them is parsed.
    TypeOf<Bob>();
    assets.Write("animators/Test.json", kController);
    assets.Write("animations/Idle.json", R"({"length": 1,
      "curves": [{"component": "AnimTestBob", "property": "camPosAnim.y", "keys": [[0, 0], [1, 1]]}],
      "events": [{"time": 0.5, "function": "FootstepSfx"}]})");
    assets.Write("animations/Walk.json", R"({"length": 0.5,
      "curves": [{"component": "AnimTestBob", "property": "camPosAnim.x", "keys": [[0, 1], [0.5, 2]]}]})");
    // Root is listed before the time-0 footstep on purpose. Events have to go out in time order,
    // not file order, and the trace test relies on that.
    assets.Write("animations/Shoot.json", R"({"length": 0.5,
      "events": [{"time": 0.25, "function": "Root", "arg": 2}, {"time": 0, "function": "FootstepSfx"}]})");
    // The curves cover one target of each sort: float, int, bool, one part of a colour, and
    // transforms one and two levels below the animator. Key values are chosen so that a quarter or
    // eighth of a second gives an exact result.
    assets.Write("animations/Fields.json", R"({"length": 1, "curves": [
      {"component": "AnimTestBob", "property": "weight", "keys": [[0, 0], [1, 10]]},
      {"component": "AnimTestBob", "property": "step", "keys": [[0, 0], [1, 4]]},
      {"component": "AnimTestBob", "property": "flag", "keys": [[0, 0], [1, 1]]},
      {"component": "AnimTestBob", "property": "tint.a", "keys": [[0, 1], [1, 0]]},
      {"path": "Door", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]},
      {"path": "Door/Leaf", "property": "localScale.x", "keys": [[0, 1], [1, 3]]}]})");
    // With neither "path" nor "component", the curve drives the transform of the animator's own
    // object, which is what root motion needs.
    assets.Write("animations/Move.json", R"({"length": 1,
      "curves": [{"property": "localPosition.z", "keys": [[0, 0], [1, 1]]}]})");
    obj = w.CreateObject("Rig");
    w.CreateObject("Leaf", &w.CreateObject("Door", &obj->transform())->transform());
    bob = obj->AddComponent<Bob>();
    std::string why;
    // The animator is added while the object is inactive so that it wakes with its controller in
    // place. Added to an active object it would start without one, like the bare animator in the
    // first test.
    obj->SetActive(false);
    anim = obj->AddComponent<Animator>();
    anim->controller = AnimatorController::Load("animators/Test.json", why);
    ASSERT_TRUE(anim->controller) << why;
    obj->SetActive(true);
  }
  // Runs n frames of 1/64 s each, so Frames(32) is half a second at time scale 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Frame(kDt);
  }
  // Declared before the world, so it is destroyed after it and the files outlive the objects that
  // use them.
  testsupport::TempAssets assets;
  World w;
  GameObject* obj = nullptr;
  Bob* bob = nullptr;
  Animator* anim = nullptr;
};
}  // namespace

// No frame has run when the first checks are made: activation in SetUp is enough to enter the
// default state and fill in parameter defaults.
TEST_F(Animators, StartsInTheDefaultStateWithDefaultParameters) {
  EXPECT_TRUE(anim->isInitialized());
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.5f);
  EXPECT_FALSE(anim->GetBool("Walking"));
  EXPECT_EQ(anim->GetInteger("AnimState"), 0);
  Animator* bare = w.CreateObject("Bare")->AddComponent<Animator>();
  EXPECT_FALSE(bare->isInitialized());
  EXPECT_EQ(bare->currentStateName(), "");
  w.Frame(kDt);  // no controller: nothing to do, nothing breaks
}

TEST_F(Animators, TriggerLatchesUntilATransitionConsumesIt) {
  anim->SetTrigger("Fire");
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Shoot"));
  EXPECT_FALSE(anim->GetBool("Fire"));  // consumed by the transition

  // Set again while shooting: the any-state transition does not re-enter
  // Shoot, so the trigger waits...
  anim->SetTrigger("Fire");
  // Ten frames are 10/32 of Shoot's 0.5 s, well before its exit time.
  Frames(10);
  EXPECT_TRUE(anim->IsInState("Shoot"));
  EXPECT_TRUE(anim->GetBool("Fire"));
  // ...through the exit back to Idle, and fires from there.
  Frames(22);
  // The 32nd frame since entry reaches the exit time. Fire is still latched, yet the state is
  // Idle, so this frame took one transition and left the trigger for the next.
  EXPECT_TRUE(anim->IsInState("Idle"));
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Shoot"));
  EXPECT_FALSE(anim->GetBool("Fire"));

  // ResetTrigger takes a latched trigger back.
  Frames(40);
  // Shoot takes 32 of those 40 frames to finish, which leaves the animator 8 frames into Idle with
  // nothing latched.
  ASSERT_TRUE(anim->IsInState("Idle"));
  anim->SetTrigger("Fire");
  anim->ResetTrigger("Fire");
  Frames(5);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(Animators, BoolsAndNumbersKeepTheirValuesAndDriveTransitions) {
  anim->SetBool("Walking", true);
  // Long enough for Walk to loop about six times: 99 frames after entry at speed 2 are about 3.1 s
  // of a 0.5 s clip. Neither the loops nor the transition may clear the bool.
  Frames(100);
  EXPECT_TRUE(anim->IsInState("Walk"));
  EXPECT_TRUE(anim->GetBool("Walking"));  // never reset by the animator
  anim->SetBool("Walking", false);
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Idle"));

  // Both conditions must hold.
  anim->SetInteger("AnimState", 2);
  // 0.1 fails the "greater than 0.25" condition while AnimState 2 passes its own, so the animator
  // stays in Idle. Raising Blend to 0.3 completes the pair.
  anim->SetFloat("Blend", 0.1f);
  Frames(3);
  EXPECT_TRUE(anim->IsInState("Idle"));
  anim->SetFloat("Blend", 0.3f);
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Run"));
  EXPECT_EQ(anim->GetInteger("AnimState"), 2);
}

TEST_F(Animators, IntegerConditionsCompareValuesBeyondTheIntRangeAsThemselves) {
  // 4e9 is no int: neither end of the int range equals it, though both
  // would if it were converted to int (out of range, undefined).
  assets.Write("animators/Big.json", R"({
    "parameters": [{"name": "Count", "type": "int"}],
    "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Run"}],
    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Count", "mode": "equals", "value": 4e9}]}]})");
  std::string why;
  obj->SetActive(false);
  anim->controller = AnimatorController::Load("animators/Big.json", why);
  ASSERT_TRUE(anim->controller) << why;
  obj->SetActive(true);
  for (const int v : {INT_MIN, INT_MAX}) {
    anim->SetInteger("Count", v);
    Frames(2);
    EXPECT_TRUE(anim->IsInState("Idle")) << v;
    EXPECT_EQ(anim->GetInteger("Count"), v);
  }
}

TEST_F(Animators, ExitTimeWaitsForTheStatesFullLength) {
  anim->SetTrigger("Fire");
  Frames(1);
  ASSERT_TRUE(anim->IsInState("Shoot"));
  // The frame that enters a state does not also advance it, so the count to the exit time starts
  // at the next frame.
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), 0);
  Frames(31);  // 31/32 of its 0.5 s
  EXPECT_TRUE(anim->IsInState("Shoot"));
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), 31.0f / 32);
  // The 32nd frame brings progress to exactly 1, and reaching the exit time is enough; it need not
  // be passed.
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(Animators, LoopingStateProgressGoesPastOneAndSpeedsMultiply) {
  Frames(160);  // 2.5 s of a 1 s loop
  EXPECT_TRUE(anim->IsInState("Idle"));
  // Progress counts whole loops plus the fraction of the current one, so a caller wanting the
  // place within the clip has to drop the whole part.
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), 2.5f);
  EXPECT_FLOAT_EQ(anim->currentStateLength(), 1);

  // Walk runs at state speed 2 and the animator at 1.5: 3 x real time.
  anim->SetBool("Walking", true);
  // This frame enters Walk at progress 0, so the speed set next applies to the whole of the
  // measured stretch.
  Frames(1);
  ASSERT_TRUE(anim->IsInState("Walk"));
  anim->speed = 1.5f;
  Frames(16);  // 0.25 s x 3 = 0.75 s of a 0.5 s clip
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), 1.5f);
  // Equal to the progress by coincidence: the curve runs from 1 to 2 and is read at its middle.
  EXPECT_FLOAT_EQ(bob->camPosAnim.x, 1.5f);  // half-way through its second loop
  // A negative speed is treated as a stop and does not play the clip backwards.
  anim->speed = -1;  // holds still
  Frames(8);
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), 1.5f);
}

// The order within a frame is Update, LateUpdate, then the animator's writes. Game code therefore
// sees the pose of the frame before, and anything it writes to an animated field in those passes
// is overwritten.
TEST_F(Animators, CurvesAreWrittenAfterLateUpdateAndReadTheNextFrame) {
  auto* reader = obj->AddComponent<Reader>();
  reader->bob = bob;
  Frames(10);
  EXPECT_FLOAT_EQ(bob->camPosAnim.y, 10.0f / 64);
  EXPECT_FLOAT_EQ(reader->inUpdate, 9.0f / 64);  // this frame's passes saw the previous frame's value
  EXPECT_FLOAT_EQ(reader->inLateUpdate, 9.0f / 64);
  Frames(1);
  EXPECT_FLOAT_EQ(reader->inUpdate, 10.0f / 64);

  // Time scale 0: the state's time stands still, and so do its curves.
  w.time().timeScale = 0;
  Frames(5);
  // Eleven frames ran before time stopped, and the value stays there through the five that follow.
  EXPECT_FLOAT_EQ(bob->camPosAnim.y, 11.0f / 64);
}

// Play switches state at once, without waiting for a frame, so 40 frames are a full 0.625 s of
// Fields. An unknown state name returns false and leaves the current state running.
TEST_F(Animators, CurvesDriveFloatIntBoolColourAndChildTransforms) {
  ASSERT_TRUE(anim->Play("Fields"));
  EXPECT_FALSE(anim->Play("Nowhere"));
  Frames(40);  // 0.625 s
  EXPECT_FLOAT_EQ(bob->weight, 6.25f);
  // The curve runs from 0 to 4, and 0.625 x 4 = 2.5.
  EXPECT_EQ(bob->step, 2);  // 2.5 rounds half to even
  EXPECT_TRUE(bob->flag);   // 0.625 >= 0.5
  EXPECT_FLOAT_EQ(bob->tint.a, 0.375f);
  EXPECT_FLOAT_EQ(bob->tint.r, 1);  // parts not animated stay
  Transform* door = obj->transform().Find("Door");
  // The door's curve gives 0.625 x 90 = 56.25 degrees, and the leaf below goes from 1 to 3, giving
  // 1 + 0.625 x 2 = 2.25.
  EXPECT_NEAR(door->localEulerAngles().y, 56.25f, 1e-3f);
  EXPECT_FLOAT_EQ(door->Find("Leaf")->localScale().x, 2.25f);
  Frames(64);  // a one-shot state holds its last pose
  EXPECT_FLOAT_EQ(bob->weight, 10);
  // By now 104 frames have passed, 1.625 s. Progress keeps growing after a one-shot clip ends even
  // though the pose is held, so it can still be used to tell how long ago the clip finished.
  EXPECT_GT(anim->currentStateProgress(), 1.5f);
}

TEST_F(Animators, EventsAreSentOncePerLoopEvenAcrossLongFrames) {
  Frames(160);  // events at 0.5, 1.5 and 2.5 s
  // The third event lies exactly at the end of the last frame and is counted, so the stretch a
  // frame covers includes its end.
  EXPECT_EQ(bob->footsteps, 3);
  // Raised so that the 2 s frame below is not cut short by the limit on frame time.
  w.time().maximumDeltaTime = 10;
  // The stretch from 2.5 to 4.5 s holds the events at 3.5 and 4.5. The one at 2.5 was already sent
  // and must not go out twice, so a stretch leaves out its start.
  w.Frame(2.0f);  // 4.5 s: two more loops in one frame
  EXPECT_EQ(bob->footsteps, 5);

  // A one-shot state sends each event once, its time-0 event on entry,
  // with the event's argument.
  bob->footsteps = 0;
  anim->SetTrigger("Fire");
  Frames(1);
  EXPECT_EQ(bob->footsteps, 1);
  EXPECT_TRUE(bob->roots.empty());
  // Sixteen frames are 0.25 s, exactly the time of Root's event.
  Frames(16);
  EXPECT_EQ(bob->roots, std::vector<int>{2});
  Frames(100);
  EXPECT_EQ(bob->roots, std::vector<int>{2});
  // Shoot ends 16 frames into the last 100, leaving 84 in Idle, or about 1.31 s. That passes the
  // event at 0.5 but not the next one at 1.5.
  EXPECT_EQ(bob->footsteps, 1 + 1);  // and Idle's own at 0.5 s after returning
}

// Disabling the component keeps state and progress, unlike deactivating the object, which rewinds.
// The 30 frames spent disabled are not made up afterwards: 16 frames before and one after give
// 17/64.
TEST_F(Animators, DisabledFreezesThePoseAndEnablingResumes) {
  Frames(16);
  anim->SetEnabled(false);
  const float progress = anim->currentStateProgress();
  bob->camPosAnim.y = 99;  // nothing writes it while disabled
  Frames(30);
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), progress);
  EXPECT_FLOAT_EQ(bob->camPosAnim.y, 99);
  EXPECT_EQ(bob->footsteps, 0);
  anim->SetEnabled(true);
  Frames(1);
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), progress + 1.0f / 64);
  EXPECT_FLOAT_EQ(bob->camPosAnim.y, 17.0f / 64);
}

TEST_F(Animators, DeactivationRewindsToTheDefaultStateAndClearsTriggers) {
  anim->SetBool("Walking", true);
  Frames(5);
  ASSERT_TRUE(anim->IsInState("Walk"));
  // No frame runs between this and the deactivation, so nothing consumes the trigger. Had it
  // survived, the "*" transition could have led to Shoot.
  anim->SetTrigger("Fire");
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_FLOAT_EQ(anim->currentStateProgress(), 0);
  EXPECT_FALSE(anim->GetBool("Fire"));
  EXPECT_TRUE(anim->GetBool("Walking"));
  Frames(1);
  // Walking was kept, so the first frame after the rewind goes straight from Idle back to Walk.
  EXPECT_TRUE(anim->IsInState("Walk"));
}

// Without root motion the curve owns the position, so 1.5 loops leave z at 0.5. With it, the
// curve's change is added to wherever the object is: from z 10, another 1.5 s adds 1.5. The jump
// from 1 back to 0 at the loop must not count as a move of minus one.
TEST_F(Animators, RootMotionMovesByTheCurvesChangeInsteadOfSettingIt) {
  ASSERT_TRUE(anim->Play("Move"));
  Frames(96);  // 1.5 s of a 1 s loop from z 0 to 1
  EXPECT_FLOAT_EQ(obj->transform().localPosition().z, 0.5f);
  obj->transform().SetLocalPosition({0, 0, 10});
  anim->applyRootMotion = true;
  Frames(96);
  EXPECT_NEAR(obj->transform().localPosition().z, 11.5f, 1e-4f);  // carried on through the loop
}

TEST_F(Animators, MissingParametersAndTargetsWarnOnceAndDoNothing) {
  anim->SetBool("Nope", true);
  anim->SetBool("Nope", true);
  // The kind of parameter is part of the lookup, so a trigger call on a bool is reported as a
  // missing parameter and leaves the bool alone.
  anim->SetTrigger("Walking");  // a bool, not a trigger
  EXPECT_FALSE(anim->GetBool("Walking"));
  int nope = 0;
  for (const auto& l : Log::Lines()) nope += l.text.find("no parameter \"Nope\"") != std::string::npos;
  EXPECT_EQ(nope, 1);
  EXPECT_TRUE(Log::Contains("Animator on \"Rig\" has no parameter \"Walking\""));

  // A clip animating a child that is not there warns at binding and skips it.
  GameObject* lone = w.CreateObject("Lone");
  lone->AddComponent<Bob>();
  lone->SetActive(false);
  auto* a = lone->AddComponent<Animator>();
  // The controller is shared between both animators, while binding is done for each against its
  // own object. Lone has a Bob but no Door, so just the door curves have nothing to drive.
  a->controller = anim->controller;
  lone->SetActive(true);
  // The warning is there although Fields is not playing: activation binds the clips of states that
  // have not been entered yet.
  EXPECT_TRUE(Log::Contains("Animator on \"Lone\": clip \"animations/Fields.json\" animates \"Door\", which is not below it"));
  ASSERT_TRUE(a->Play("Fields"));
  Frames(32);
  EXPECT_FLOAT_EQ(lone->GetComponent<Bob>()->weight, 5);  // the rest still plays
}

// The trace opens after SetUp has entered Idle, so the first state line is the change to Shoot.
TEST_F(Animators, StateChangesAndEventsAreTraced) {
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("zorn-anim-trace.jsonl"));
  anim->SetTrigger("Fire");
  // One frame enters Shoot and 32 more reach its exit time. Idle then has no time to get to its
  // own event at 0.5 s, which keeps the event count at two.
  Frames(33);  // into Shoot, its events, and back to Idle on the exit time
  // Closed before reading, so that the file holds the finished trace.
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());
  const auto states = testsupport::OfKind(lines, "anim_state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["object"], "Rig");
  EXPECT_EQ(states[0]["state"], "Shoot");
  EXPECT_EQ(states[0]["from"], "Idle");
  EXPECT_EQ(states[1]["state"], "Idle");
  EXPECT_EQ(states[1]["frame"].get<int>() - states[0]["frame"].get<int>(), 32);
  const auto events = testsupport::OfKind(lines, "anim_event");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["function"], "FootstepSfx");
  EXPECT_EQ(events[1]["function"], "Root");
  EXPECT_EQ(events[1]["clip"], "animations/Shoot.json");
}

// The count changes as soon as the component is disabled or enabled. For destruction it is checked
// after a frame, with the animator enabled again first so that the destruction is what removes it.
TEST_F(Animators, AnimatorsLeaveTheSystemWhenDisabledOrDestroyed) {
  AnimationSystem* sys = w.GetSystem<AnimationSystem>();
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->animatorCount(), 1u);
  anim->SetEnabled(false);
  EXPECT_EQ(sys->animatorCount(), 0u);
  anim->SetEnabled(true);
  w.Destroy(obj);
  Frames(1);
  EXPECT_EQ(sys->animatorCount(), 0u);
}

TEST(AnimationFiles, BadControllersAndClipsNameTheFileAndTheFault) {
  TypeOf<Bob>();
  struct Case {
    const char* clip;        // written to animations/C.json
    const char* controller;  // written to animators/C.json
    const char* expect;
  };
  const char* okStates = R"("states": [{"name": "A"}, {"name": "B"}])";
  auto ctrl = [&](const std::string& rest) { return "{" + std::string(okStates) + rest + "}"; };
  const std::string cases[][2] = {
      {"{", "not valid JSON"},
      {R"({"states": []})", "at least one state"},
      {ctrl(R"(, "transitions": [{"from": "A", "to": "C", "exitTime": 1}])"), "\"to\": no state \"C\""},
      {ctrl(R"(, "transitions": [{"from": "A", "to": "B"}])"), "needs conditions or an exit time"},
      {ctrl(R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "X"}]}])"),
       "unknown parameter \"X\""},
      {ctrl(R"(, "parameters": [{"name": "T", "type": "trigger"}], "transitions": [{"from": "A", "to": "B",
               "conditions": [{"parameter": "T", "mode": "ifNot"}]}])"),
       "does not fit the trigger parameter \"T\""},
      {ctrl(R"(, "parameters": [{"name": "N", "type": "int"}], "transitions": [{"from": "A", "to": "B",
               "conditions": [{"parameter": "N", "mode": "equals"}]}])"),
       "\"value\" is missing"},
      {ctrl(R"(, "parameters": [{"name": "N", "type": "number"}])"), "must be trigger, bool, int or float"},
      {ctrl(R"(, "defaultState": "Z")"), "no state \"Z\""},
      {ctrl(R"(, "extra": 1)"), "unknown key \"extra\""},
      {R"({"states": [{"name": "A", "clip": "animations/Missing.json"}]})", "Missing.json"},
  };
  for (const auto& c : cases) {
    testsupport::TempAssets assets;
    assets.Write("animators/C.json", c[0]);
    std::string why;
    EXPECT_EQ(AnimatorController::Load("animators/C.json", why), nullptr) << c[0];
    EXPECT_NE(why.find("animators/C.json"), std::string::npos) << why;
    EXPECT_NE(why.find(c[1]), std::string::npos) << why;
    // Text read elsewhere (the fuzz targets) gets the very same answer.
    std::string fromText;
    EXPECT_EQ(AnimatorController::FromText("animators/C.json", c[0], fromText), nullptr);
    EXPECT_EQ(fromText, why);
  }
  const std::string clips[][2] = {
      {R"({"curves": [{"property": "position.x", "keys": [[0, 1]]}]})", "not a transform channel"},
      {R"({"curves": [{"property": "localPosition", "keys": [[0, 1]]}]})", "needs .x, .y or .z"},
      {R"({"curves": [{"component": "NoSuchType", "property": "a", "keys": [[0, 1]]}]})", "unknown component type"},
      {R"({"curves": [{"component": "AnimTestBob", "property": "footstepsX", "keys": [[0, 1]]}]})",
       "has no field \"footstepsX\""},
      {R"({"curves": [{"component": "AnimTestBob", "property": "camPosAnim", "keys": [[0, 1]]}]})", "has 3 parts"},
      {R"({"curves": [{"component": "AnimTestBob", "property": "weight.x", "keys": [[0, 1]]}]})", "single value"},
      {R"({"curves": [{"property": "localScale.y", "keys": [[1, 1], [0.5, 2]]}]})", "key times must increase"},
      {R"({"curves": [{"property": "localScale.y", "keys": []}]})", "at least one"},
      {R"({"events": [{"time": 0.1}]})", "\"function\" is missing"},
      {R"({"length": 0})", "more than 0"},
      // A megabyte of name is quoted short.
      {R"({"curves": [{"property": ")" + std::string(1 << 20, 'p') + R"(", "keys": [[0, 1]]}]})", "not a transform channel"},
      {R"({"curves": [{"component": "AnimTestBob", "property": ")" + std::string(1 << 20, 'q') +
           R"(", "keys": [[0, 1]]}]})", "has no field"},
  };
  for (const auto& c : clips) {
    testsupport::TempAssets assets;
    assets.Write("animations/C.json", c[0]);
    std::string why;
    EXPECT_EQ(AnimationClip::Load("animations/C.json", why), nullptr) << c[0].substr(0, 200);
    EXPECT_NE(why.find("animations/C.json"), std::string::npos) << why.substr(0, 200);
    EXPECT_NE(why.find(c[1]), std::string::npos) << why.substr(0, 200);
    EXPECT_LT(why.size(), 400u) << "an error quotes the file short";
    std::string fromText;
    EXPECT_EQ(AnimationClip::FromText("animations/C.json", c[0], fromText), nullptr);
    EXPECT_EQ(fromText, why);
  }
}
