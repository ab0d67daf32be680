// Tick-by-tick rules of the object model and the frame.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/trace.h"

using namespace engine;
using testsupport::Frames;
using testsupport::Trace;
using testsupport::Tracer;
using Strings = std::vector<std::string>;

namespace {
using Lifecycle = testsupport::TracerTest;

// Records Update calls but stops tracing them after its first.
struct OnceUpdater : Component {
  static constexpr const char* kTypeName = "OnceUpdater";
  int updates = 0;
  // Counts each call and traces nothing, so the number tells how many frames have updated the
  // component.
  void Update() override { ++updates; }
};

struct Spawner : Component {
  static constexpr const char* kTypeName = "TestSpawner";
  OnceUpdater* spawned = nullptr;
  // Adds a component to its own object in the middle of the update pass. The null check makes it
  // happen once, not every frame.
  void Update() override {
    if (!spawned) spawned = gameObject().AddComponent<OnceUpdater>();
  }
};

struct Thrower : Component {
  static constexpr const char* kTypeName = "Thrower";
  int updates = 0;
  void Update() override {
    // The count goes up before the throw, so the failing call is counted too. Later calls return
    // normally.
    if (++updates == 1) throw std::runtime_error("boom");
  }
};
}  // namespace

TEST_F(Lifecycle, AwakeAndEnableRunAtOnceStartRunsBeforeFirstUpdateInCreationOrder) {
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B");
  // Labels are set after AddComponent, so Awake/OnEnable see the default label.
  Add(b, "b1");
  // The order b1, a1, b2 tells three rules apart: by object creation A would come first, and
  // grouped by object b2 would follow b1. The traces below hold only for order of component
  // creation.
  Add(a, "a1");
  Add(b, "b2");
  EXPECT_EQ(Trace(), (Strings{"?.Awake", "?.OnEnable", "?.Awake", "?.OnEnable", "?.Awake", "?.OnEnable"}));
  Trace().clear();
  // A fixed step far longer than a frame keeps FixedUpdate lines out of the traces below.
  w.time().fixedDeltaTime = 1.0f;  // no physics step in the first frames
  Frames(w, 1);
  // Each phase runs over all components before the next begins: every Start, then every Update,
  // then every LateUpdate. Start is absent from the second frame's trace.
  EXPECT_EQ(Trace(), (Strings{"b1.Start", "a1.Start", "b2.Start", "b1.Update", "a1.Update", "b2.Update", "b1.LateUpdate",
                              "a1.LateUpdate", "b2.LateUpdate"}));
  Trace().clear();
  Frames(w, 1);
  EXPECT_EQ(Trace(), (Strings{"b1.Update", "a1.Update", "b2.Update", "b1.LateUpdate", "a1.LateUpdate", "b2.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentsAndInactiveObjectsAreSkippedAndStartWaitsForEnable) {
  // The fixed step equals the test's frame length, so each frame holds one FixedUpdate, which
  // comes after Start and before Update.
  w.time().fixedDeltaTime = 1.0f / 60;
  GameObject* a = w.CreateObject("A");
  Tracer* t = Add(a, "t");
  t->SetEnabled(false);
  Trace().clear();
  Frames(w, 2);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty trace.
  EXPECT_TRUE(Trace().empty()) << Trace().front();

  t->SetEnabled(true);
  // OnEnable runs inside SetEnabled itself; Start waits for the next frame.
  EXPECT_EQ(Trace(), (Strings{"t.OnEnable"}));
  Trace().clear();
  Frames(w, 1);
  EXPECT_EQ(Trace(), (Strings{"t.Start", "t.FixedUpdate", "t.Update", "t.LateUpdate"}));

  Trace().clear();
  a->SetActive(false);
  EXPECT_EQ(Trace(), (Strings{"t.OnDisable"}));
  Trace().clear();
  Frames(w, 3);
  EXPECT_TRUE(Trace().empty());
  // Reactivation does not run Start or Awake again.
  a->SetActive(true);
  Frames(w, 1);
  EXPECT_EQ(Trace(), (Strings{"t.OnEnable", "t.FixedUpdate", "t.Update", "t.LateUpdate"}));
}

TEST_F(Lifecycle, ChildOfInactiveParentWakesWhenParentActivates) {
  GameObject* parent = w.CreateObject("P");
  parent->SetActive(false);
  GameObject* child = w.CreateObject("C", &parent->transform());
  Tracer* t = Add(child, "c", false);
  EXPECT_TRUE(Trace().empty());
  EXPECT_TRUE(child->activeSelf());
  // The child's own flag stays on while the parent holds it inactive, and the second state decides
  // whether callbacks run: adding the component has traced nothing so far.
  EXPECT_FALSE(child->activeInHierarchy());
  t->label = "c";
  parent->SetActive(true);
  // Awake was put off, not skipped: it runs on the first activation, just before OnEnable.
  EXPECT_EQ(Trace(), (Strings{"c.Awake", "c.OnEnable"}));
  // A component disabled while its object is inactive gets no OnEnable on activation.
  Trace().clear();
  parent->SetActive(false);
  t->SetEnabled(false);
  parent->SetActive(true);
  // The one OnDisable comes from the parent going inactive. Disabling the component after that
  // adds no second one, as it was already off.
  EXPECT_EQ(Trace(), (Strings{"c.OnDisable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadAbsentAfterwards) {
  GameObject* a = w.CreateObject("A");
  GameObject* child = w.CreateObject("Child", &a->transform());
  Tracer* ta = Add(a, "a", false);
  Tracer* tc = Add(child, "c", false);
  ta->label = "a";
  tc->label = "c";
  Ref<GameObject> ra(a), rc(child);
  Ref<Tracer> rta(ta);
  // One frame first, so that Start and the updates are over and the trace below holds the teardown
  // alone.
  Frames(w, 1);
  Trace().clear();

  w.Destroy(a);
  // Still there for the rest of the frame.
  EXPECT_TRUE(ra);
  // Lookups by name still return an object marked for destruction until the frame has run.
  EXPECT_EQ(w.Find("A"), a);
  Frames(w, 1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rta);
  EXPECT_EQ(rta.get(), nullptr);
  EXPECT_EQ(w.Find("A"), nullptr);
  // Teardown goes in two passes, parent before child in each: everything is disabled first, then
  // destroyed. An OnDisable handler can thus still reach the other objects of the tree.
  EXPECT_EQ(Trace(), (Strings{"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"}));

  // A new object may take the freed slot; the old ref still reads absent.
  GameObject* fresh = w.CreateObject("Fresh");
  EXPECT_FALSE(ra);
  EXPECT_NE(ra.get(), fresh);
}

TEST_F(Lifecycle, DestroyWithDelayAndDestroyComponent) {
  GameObject* a = w.CreateObject("A");
  Tracer* t = Add(a, "t", false);
  t->label = "t";
  Ref<GameObject> ra(a);
  w.Destroy(a, 0.5f);
  Frames(w, 29);  // t = 0.483
  EXPECT_TRUE(ra);
  // Frames last 1/60 s, so 31 of them make 0.517 s. Checking at 29 and 31 avoids frame 30, which
  // falls right on the 0.5 s delay, where rounding would decide.
  Frames(w, 2);
  EXPECT_FALSE(ra);

  GameObject* b = w.CreateObject("B");
  Tracer* tb = Add(b, "tb", false);
  Ref<Tracer> rtb(tb);
  // Destroying a component follows the same rule as an object: GetComponent finds it until the
  // frame has run, and its object stays.
  w.Destroy(tb);
  EXPECT_EQ(b->GetComponent<Tracer>(), tb);
  Frames(w, 1);
  EXPECT_FALSE(rtb);
  EXPECT_EQ(b->GetComponent<Tracer>(), nullptr);
}

TEST_F(Lifecycle, ComponentsCreatedDuringUpdateStartNextFrame) {
  GameObject* a = w.CreateObject("A");
  auto* s = a->AddComponent<Spawner>();
  Frames(w, 1);
  ASSERT_NE(s->spawned, nullptr);
  // The component exists but has missed this frame's update pass, although it was added during it.
  // The next frame gives it exactly one update.
  EXPECT_EQ(s->spawned->updates, 0);
  Frames(w, 1);
  EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(Lifecycle, MessagesReachEveryComponentAndGoUpwardWithoutAReceiver) {
  GameObject* root = w.CreateObject("Root");
  GameObject* mid = w.CreateObject("Mid", &root->transform());
  GameObject* leaf = w.CreateObject("Leaf", &mid->transform());
  Add(root, "r", false)->label = "r";
  Add(leaf, "l1", false)->label = "l1";
  Add(leaf, "l2", false)->label = "l2";
  Trace().clear();

  // The result is the number of components that handled the message, here both tracers on the
  // leaf.
  EXPECT_EQ(leaf->SendMessage("Hit", 5), 2);
  EXPECT_EQ(Trace(), (Strings{"l1.Hit(5)", "l2.Hit(5)"}));
  Trace().clear();
  // Two receivers on the leaf and one on the root make 3. Mid is passed over without ending the
  // walk, and the leaf's own components come first.
  EXPECT_EQ(leaf->SendMessageUpwards("Die"), 3);  // Mid has no receiver
  EXPECT_EQ(Trace(), (Strings{"l1.Die", "l2.Die", "r.Die"}));
  Trace().clear();
  EXPECT_EQ(mid->SendMessage("NoSuchOperation"), 0);
  // The float is cut to 2, not rounded to 3. Text has no such conversion, so the call below
  // reaches nobody and counts 0.
  EXPECT_EQ(mid->SendMessageUpwards("Hit", 2.9f), 1);  // float argument to an int handler
  EXPECT_EQ(Trace(), (Strings{"r.Hit(2)"}));
  EXPECT_EQ(root->SendMessage("Hit", std::string("text")), 0);  // not convertible: no call
}

TEST_F(Lifecycle, FindByTagNameAndLayerSeeActiveObjectsOnly) {
  GameObject* a = w.CreateObject("Alpha");
  a->tag = "Player";
  a->SetLayer(11);
  GameObject* b = w.CreateObject("Beta", &a->transform());
  b->tag = "Player";
  b->SetLayer(11);
  GameObject* hidden = w.CreateObject("Hidden");
  hidden->tag = "GameController";
  hidden->SetActive(false);

  EXPECT_EQ(w.FindWithTag("Player"), a);
  std::vector<GameObject*> tagged, layered;
  w.FindGameObjectsWithTag("Player", tagged);
  // Parent before child, the order in which they were made; FindWithTag returns the first of
  // these.
  EXPECT_EQ(tagged, (std::vector<GameObject*>{a, b}));
  w.FindObjectsInLayer(11, layered);
  EXPECT_EQ(layered.size(), 2u);
  EXPECT_EQ(w.FindWithTag("GameController"), nullptr);
  EXPECT_EQ(w.Find("Beta"), b);
  EXPECT_EQ(w.Find("Alpha/Beta"), b);
  EXPECT_EQ(w.Find("Hidden"), nullptr);
  // FindByPath reaches inactive objects where Find does not, so it is the one to use for something
  // hidden.
  EXPECT_EQ(w.FindByPath("Hidden"), hidden);
}

TEST_F(Lifecycle, ComponentQueriesInChildrenAndParents) {
  GameObject* root = w.CreateObject("Root");
  GameObject* off = w.CreateObject("Off", &root->transform());
  off->SetActive(false);
  GameObject* on = w.CreateObject("On", &root->transform());
  Tracer* tOff = Add(off, "off", false);
  Tracer* tOn = Add(on, "on", false);
  std::vector<Tracer*> active, all;
  root->GetComponentsInChildren(active);
  root->GetComponentsInChildren(all, true);
  EXPECT_EQ(active, (std::vector<Tracer*>{tOn}));
  EXPECT_EQ(all, (std::vector<Tracer*>{tOff, tOn}));
  EXPECT_EQ(root->GetComponentInChildren<Tracer>(), tOn);
  // With inactive objects included the first match changes, because Off was made before On.
  EXPECT_EQ(root->GetComponentInChildren<Tracer>(true), tOff);
  // Added only now, so that the parent queries have a farther match to pass up: the nearest one
  // must win, starting with the object itself.
  Tracer* tRoot = Add(root, "root", false);
  EXPECT_EQ(on->GetComponentInParent<Tracer>(), tOn);
  GameObject* deep = w.CreateObject("Deep", &off->transform());
  // Deep has no tracer, so the search climbs to Off and accepts it although it is inactive.
  EXPECT_EQ(deep->GetComponentInParent<Tracer>(), tOff);
  (void)tRoot;
}

TEST_F(Lifecycle, FaultsInCallbacksAreLoggedAndPlayGoesOn) {
  GameObject* a = w.CreateObject("A");
  auto* t = a->AddComponent<Thrower>();
  Frames(w, 3);
  // A throwing Update does not switch the component off: it is called in all three frames, and
  // just the first call counts as a fault.
  EXPECT_EQ(t->updates, 3);
  EXPECT_EQ(w.faultCount(), 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Uncaught fault in Thrower.Update on \"A\": boom"));
}
