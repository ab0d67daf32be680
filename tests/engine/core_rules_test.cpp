// Settled rules of the object model that game code leans on: who gets
// messages, when components made during a frame start, which roots a
// scene-wide search sees.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/widgets/activator.h"
#include "support/trace.h"

using namespace engine;
using testsupport::Frames;
using testsupport::Trace;
using testsupport::Tracer;
using Strings = std::vector<std::string>;

namespace {
// Tracers here do not trace their updates.
class CoreRules : public testsupport::TracerTest {
 protected:
  Tracer* Add(GameObject* o, const std::string& label) { return TracerTest::Add(o, label, false); }
};

// Runs early in every phase; appends a tracer to its object in the phase named.
struct Maker : Component {
  static constexpr const char* kTypeName = "CoreRulesMaker";
  static constexpr int kExecutionOrder = -100;
  std::string when;
  bool made = false;
  void Make(const char* phase) {
    if (made || when != phase) return;
    made = true;
    auto* t = gameObject().AddComponent<Tracer>();
    t->label = std::string("made-in-") + phase;
    t->traceUpdate = false;
  }
  void Update() override { Make("Update"); }
  void FixedUpdate() override { Make("FixedUpdate"); }
  void LateUpdate() override { Make("LateUpdate"); }
};

// Marks frames in the trace; runs last in Update.
struct FrameMark : Component {
  static constexpr const char* kTypeName = "CoreRulesFrameMark";
  static constexpr int kExecutionOrder = 100;
  int frame = 0;
  void Update() override { Trace().push_back("update " + std::to_string(++frame)); }
};
}  // namespace

TEST_F(CoreRules, MessagesReachActiveObjectsOnlyAndSceneCallsReachInactiveOnes) {
  GameObject* root = w.CreateObject("Root");
  GameObject* shown = w.CreateObject("Shown", &root->transform());
  GameObject* hidden = w.CreateObject("Hidden", &root->transform());
  GameObject* under = w.CreateObject("Under", &hidden->transform());
  Add(root, "root");
  Add(shown, "shown")->SetEnabled(false);  // disabled, but its object is active
  Add(hidden, "hidden");
  Add(under, "under");
  hidden->SetActive(false);
  Trace().clear();

  EXPECT_EQ(hidden->SendMessage("Die"), 0);
  EXPECT_EQ(under->SendMessageUpwards("Die"), 1);  // only the active ancestor
  EXPECT_EQ(root->BroadcastMessage("Hit", 1), 2);  // the hidden subtree is skipped
  EXPECT_EQ(Trace(), (Strings{"root.Die", "root.Hit(1)", "shown.Hit(1)"}));

  // A call set in a scene (a button, an event, a run script's send) is a
  // direct call: it reaches the hidden object and may show it.
  Trace().clear();
  EXPECT_EQ(hidden->Call("Die"), 1);
  EXPECT_EQ(Trace(), Strings{"hidden.Die"});
  hidden->AddComponent<Activator>();
  EXPECT_EQ(hidden->SendMessage("SetActive", true), 0);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(hidden->Call("SetActive", true), 1);
  EXPECT_TRUE(under->activeInHierarchy());
}

TEST_F(CoreRules, ComponentsMadeDuringAFrameStartByWhenTheyWereMade) {
  struct Case {
    const char* when;
    Strings trace;  // from the frame in which it is made
  };
  // The new tracer is labelled after AddComponent returns: its Awake and
  // OnEnable ran inside the call, unlabelled ("?").
  const Case cases[] = {
      // Made in a physics step: starts after the steps, before this frame's Update.
      {"FixedUpdate", {"?.Awake", "?.OnEnable", "made-in-FixedUpdate.Start", "update 1", "update 2"}},
      // Made in Update or LateUpdate: starts at the next frame's start.
      {"Update", {"?.Awake", "?.OnEnable", "update 1", "made-in-Update.Start", "update 2"}},
      {"LateUpdate", {"update 1", "?.Awake", "?.OnEnable", "made-in-LateUpdate.Start", "update 2"}},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* o = world.CreateObject("O");
    auto* m = o->AddComponent<Maker>();
    m->when = c.when;
    o->AddComponent<FrameMark>();
    world.time().fixedDeltaTime = 1.0f / 60;
    Trace().clear();
    Frames(world, 2);
    EXPECT_EQ(Trace(), c.trace) << c.when;
  }
}

TEST_F(CoreRules, PendingStartsRunInCreationOrderWhateverTheExecutionOrder) {
  GameObject* o = w.CreateObject("O");
  Add(o, "first");
  o->AddComponent<FrameMark>();  // late type, made second
  Add(o, "third");
  Trace().clear();
  Frames(w, 1);
  EXPECT_EQ(Trace(), (Strings{"first.Start", "third.Start", "update 1"}));
}

TEST_F(CoreRules, SceneWideRootSearchSeesActiveRootsIncludingKeptOnes) {
  GameObject* level = w.CreateObject("Level");
  GameObject* fader = w.CreateObject("Fader");
  w.DontDestroyOnLoad(fader);
  GameObject* off = w.CreateObject("Off");
  off->SetActive(false);
  GameObject* holder = w.CreateObject("Holder");
  w.CreateObject("A", &holder->transform());
  w.CreateObject("B", &holder->transform());
  holder->transform().DetachChildren();  // re-rooted in their order

  auto names = [](const std::vector<GameObject*>& v) {
    Strings s;
    for (GameObject* g : v) s.push_back(g->name);
    return s;
  };
  std::vector<GameObject*> roots;
  w.GetRootObjects(roots);
  EXPECT_EQ(names(roots), (Strings{"Level", "Fader", "Holder", "A", "B"}));
  roots.clear();
  w.GetRootObjects(roots, true);
  EXPECT_EQ(names(roots), (Strings{"Level", "Fader", "Off", "Holder", "A", "B"}));
  EXPECT_EQ(w.Find("A"), w.roots()[4]);
  (void)level;
}
