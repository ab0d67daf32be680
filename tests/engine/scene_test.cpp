// Scene files: loading, errors, templates, copies and background loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/clone.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/trace.h"

using namespace engine;
using testsupport::Frames;
using testsupport::Trace;
using testsupport::Tracer;

namespace {
// Each test gets a new World, but the assets path is process-wide. SetUp therefore points it at
// the fixture folder before LoadBuildOrder runs, and TearDown puts the default back so that later
// tests in the same process don't read the fixtures.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetAssetsPath(testsupport::FixturePath("engine_assets"));
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  }
  void TearDown() override { Application::SetAssetsPath("assets"); }
  World w;
};
}  // namespace

TEST_F(Scenes, LoadBuildsObjectsFieldsReferencesAndTemplateInstances) {
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("One"));
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "One");
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneBuildIndex(), 0);
  EXPECT_EQ(engine::SceneManager::Of(w).settings()["music"], "calm");

  GameObject* door = w.Find("Level/Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->layer(), 3);
  EXPECT_NEAR(door->transform().position().y, 2, 1e-6);
  EXPECT_NEAR(door->transform().eulerAngles().y, 90, 1e-3);
  // The two fields cover both kinds of reference a scene file can hold: peer resolves to an
  // object, peerTracer to a component on the named object. Both must point at the live objects of
  // this world.
  auto* t = door->GetComponent<Tracer>();
  EXPECT_EQ(t->label, "door");
  EXPECT_FALSE(t->traceUpdate);
  EXPECT_EQ(t->peer.get(), w.FindWithTag("GameController"));
  EXPECT_EQ(t->peerTracer.get(), w.Find("Keeper")->GetComponent<Tracer>());

  GameObject* enemy = w.Find("Enemy A");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->tag, "Enemy");
  EXPECT_NEAR(enemy->transform().position().x, 5, 1e-6);
  // A reference written inside a template has to land on this instance's own child, so the
  // expected path starts with the instance name "Enemy A".
  EXPECT_EQ(enemy->GetComponent<Tracer>()->peer.get(), w.Find("Enemy A/Head"));

  // Awake and OnEnable ran while loading; Start waits for the first frame.
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "door.Awake"), 1);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "door.Start"), 0);
  Frames(w, 1);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "door.Start"), 1);
}

// Every case must return false, log exactly one line and leave the world as it was. The expected
// text leads from the scene through the file, object path and component to the field, as deep as
// the fault lies.
TEST_F(Scenes, BadFilesFailWithOneClearErrorAndTheSceneStays) {
  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {"BadUnknownComponent",
       "Scene \"BadUnknownComponent\" not loaded: \"scenes/BadUnknownComponent.json\": object \"Root/Leaf\", component "
       "\"NoSuchThing\": unknown component"},
      {"BadUnknownField",
       "Scene \"BadUnknownField\" not loaded: \"scenes/BadUnknownField.json\": object \"Root\", component \"Tracer\", "
       "field \"labell\": unknown field"},
      {"BadWrongType",
       "Scene \"BadWrongType\" not loaded: \"scenes/BadWrongType.json\": object \"Root/Leaf\", component \"Tracer\", "
       "field \"traceUpdate\": expected true or false, got \"yes\""},
      {"BadDangling",
       "Scene \"BadDangling\" not loaded: \"scenes/BadDangling.json\": object \"Root\", component \"Tracer\", field "
       "\"peer\": dangling reference \"Root/Missing\""},
      {"BadNoComponent",
       "Scene \"BadNoComponent\" not loaded: \"scenes/BadNoComponent.json\": object \"Root\", component \"Tracer\", "
       "field \"peerTracer\": reference \"Other\" has no Tracer"},
      {"BadLayer",
       "Scene \"BadLayer\" not loaded: \"scenes/BadLayer.json\": object \"Root\": \"layer\" must be a whole number "
       "from 0 to 31, got 40"},
      {"Missing", "Scene \"Missing\" not loaded: \"scenes/Missing.json\": no such file under "},
  };
  // A good scene goes in first, so there is something that a failed load could damage.
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("Two"));
  for (const Case& c : cases) {
    // The log and the trace are shared by all cases; without clearing them the line count and the
    // empty trace would also cover earlier loads.
    Log::Clear();
    Trace().clear();
    EXPECT_FALSE(engine::SceneManager::Of(w).LoadSceneNow(c.scene)) << c.scene;
    ASSERT_EQ(Log::Lines().size(), 1u) << c.scene;
    // Searching backwards from position 0 matches only at the start, which makes this a prefix
    // test. The "Missing" case needs that, because its message goes on with a folder that differs
    // between machines.
    EXPECT_EQ(Log::Lines()[0].text.rfind(c.error, 0), 0u) << Log::Lines()[0].text;
    // Nothing of the bad file woke up, and the previous scene is untouched.
    EXPECT_TRUE(Trace().empty()) << c.scene;
    EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "Two");
    EXPECT_NE(w.Find("Second"), nullptr);
    // A half-built object left behind by the bad file would show up as a second root.
    EXPECT_EQ(w.roots().size(), 1u);
  }
  Log::Clear();
  EXPECT_FALSE(engine::SceneManager::Of(w).LoadSceneNow("BadJson"));
  EXPECT_NE(Log::Lines()[0].text.find("\"scenes/BadJson.json\": not valid JSON"), std::string::npos);
}

// LoadSceneNow swaps at once, while LoadScene only asks for a swap that is carried out when the
// running frame ends. The test looks on both sides of that one frame.
TEST_F(Scenes, LoadSceneReplacesAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("One"));
  GameObject* kit = w.CreateObject("Fade Kit");
  w.DontDestroyOnLoad(kit);
  // A Ref turns false when its object is destroyed, so it can be tested after the swap, where a
  // plain pointer would dangle.
  Ref<GameObject> keeper(w.Find("Keeper"));
  engine::SceneManager::Of(w).LoadScene("Two");
  EXPECT_TRUE(keeper);  // the call returns; the frame goes on
  Frames(w, 1);
  EXPECT_FALSE(keeper);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "Two");
  EXPECT_NE(w.Find("Second"), nullptr);
  EXPECT_NE(w.Find("Fade Kit"), nullptr);
  // The swap comes after the frame has advanced its time and no frame has run since, so the value
  // is exactly zero.
  EXPECT_EQ(Time::timeSinceLevelLoad(), 0.0);
  // By build index.
  engine::SceneManager::Of(w).LoadScene(0);
  Frames(w, 1);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "One");
}

// Progress is sampled before each frame, giving 0, 0.45 and 0.9, and the third frame does the
// swap. The limit of five turns keeps a load that never finishes from hanging the test.
TEST_F(Scenes, BackgroundLoadReportsProgressAndSwapsAfterReaching09) {
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("One"));
  auto op = engine::SceneManager::Of(w).LoadSceneAsync("Two");
  std::vector<float> seen;
  for (int i = 0; i < 5 && !op->isDone; ++i) {
    seen.push_back(op->progress);
    Frames(w, 1);
    // The active scene and isDone have to change in the same frame; neither may run ahead of the
    // other.
    EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), op->isDone ? "Two" : "One");
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 0.9f}));

  // Held at 0.9 until activation is allowed.
  auto held = engine::SceneManager::Of(w).LoadSceneAsync("One");
  // This is set before any frame runs, so the load can't reach its swap while activation is still
  // allowed.
  held->allowSceneActivation = false;
  // Five frames are more than the three an unheld load took above, so only the flag can be keeping
  // it at 0.9.
  Frames(w, 5);
  EXPECT_FLOAT_EQ(held->progress, 0.9f);
  EXPECT_FALSE(held->isDone);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "Two");
  held->allowSceneActivation = true;
  Frames(w, 1);
  EXPECT_TRUE(held->isDone);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "One");
}

// References to objects inside the copied tree must move to their counterparts in the copy, while
// references that lead out of the tree keep their target. Enemy A and its Head point at each
// other, and the Head is also given a link to Keeper, so both rules are covered.
TEST_F(Scenes, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("One"));
  GameObject* enemy = w.Find("Enemy A");
  GameObject* keeper = w.Find("Keeper");
  // An outside reference, set at run time, stays pointing outside.
  enemy->transform().Find("Head")->gameObject().GetComponent<Tracer>()->peerTracer = keeper->GetComponent<Tracer>();
  enemy->GetComponent<Tracer>()->label = "changed";
  // Clearing here makes the first trace entry below belong to the copy.
  Trace().clear();

  GameObject* copy = engine::Instantiate(*enemy, Vector3(0, 0, 9), Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Enemy A(Clone)");
  EXPECT_NEAR(copy->transform().position().z, 9, 1e-6);
  auto* ct = copy->GetComponent<Tracer>();
  EXPECT_EQ(ct->label, "changed");  // current field values, not the file's
  GameObject* copyHead = &copy->transform().Find("Head")->gameObject();
  EXPECT_EQ(ct->peer.get(), copyHead);
  EXPECT_EQ(ct->peerTracer.get(), copyHead->GetComponent<Tracer>());
  EXPECT_EQ(copyHead->GetComponent<Tracer>()->peer.get(), copy);
  EXPECT_EQ(copyHead->GetComponent<Tracer>()->peerTracer.get(), keeper->GetComponent<Tracer>());
  // The copy woke synchronously, before Instantiate returned.
  EXPECT_EQ(Trace().front(), "changed.Awake");

  // From a template file.
  GameObject* fromFile = InstantiatePrefab(w, Prefab{"templates/Enemy.json"});
  ASSERT_NE(fromFile, nullptr);
  // The suffix is added to the name in the template, so this is "Enemy(Clone)" and not a copy of
  // the scene's "Enemy A".
  EXPECT_EQ(fromFile->name, "Enemy(Clone)");
  EXPECT_EQ(fromFile->GetComponent<Tracer>()->peer.get(), &fromFile->transform().Find("Head")->gameObject());
}
