// A template copy changed where it is placed: fields of its components set
// by object path, components and children added; a bad override fails the
// load naming the file and the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_assets.h"
#include "support/trace.h"

using namespace engine;
using testsupport::Trace;
using testsupport::Tracer;

namespace {

// A guard with a head that looks at the guard and a hand two levels down.
constexpr const char* kGuard = R"({"name": "Guard",
  "components": [{"type": "Tracer", "label": "guard"}],
  "children": [
    {"name": "Head", "components": [{"type": "Tracer", "label": "head", "peer": "Guard"}]},
    {"name": "Arm", "children": [{"name": "Hand", "components": [{"type": "Tracer", "label": "hand"}]}]}]})";

std::string GateScene(const std::string& guardEntry) {
  return R"({"objects": [{"name": "Post"}, {"name": "Gate", "children": [)" + guardEntry + "]}]}";
}

class TemplateOverrides : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("templates/Guard.json", kGuard);
    assets.Write("scenes/Keep.json", R"({"objects": [{"name": "Keeper"}]})");
    assets.Write("scenes/build_order.json", R"({"scenes": ["Keep"]})");
    ASSERT_TRUE(SceneManager::Of(w).LoadBuildOrder());
    Trace().clear();
    Log::Clear();
  }
  Tracer* At(const std::string& path) const {
    GameObject* o = w.Find(path);
    return o ? o->GetComponent<Tracer>() : nullptr;
  }
  testsupport::TempAssets assets;
  World w;
};

TEST_F(TemplateOverrides, FieldsByPathAddedComponentsAndChildrenBeforeTheCopyWakes) {
  assets.Write("scenes/Overridden.json", GateScene(R"(
    {"template": "templates/Guard.json", "name": "Guard A",
     "overrides": [
       {"object": "Arm/Hand", "component": "Tracer", "fields": {"label": "left hand", "traceUpdate": false}},
       {"component": "Tracer", "enabled": false},
       {"object": "Head", "component": "Tracer", "fields": {"peer": "Post"}}],
     "components": [{"type": "Tracer", "label": "badge", "peer": "Gate/Guard A/Head"}],
     "children": [{"name": "Lamp", "components": [{"type": "Tracer", "label": "lamp", "peer": "Gate/Guard A"}]},
                  {"template": "templates/Guard.json", "name": "Squire",
                   "overrides": [{"component": "Tracer", "fields": {"label": "squire"}}]}]},
    {"template": "templates/Guard.json", "name": "Guard B"})"));
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("Overridden")) << (Log::Lines().empty() ? "" : Log::Lines()[0].text);

  Tracer* hand = At("Gate/Guard A/Arm/Hand");
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->label, "left hand");
  EXPECT_FALSE(hand->traceUpdate);
  // A reference in an override is a path of the scene, like the file's others.
  EXPECT_EQ(At("Gate/Guard A/Head")->peer.get(), w.Find("Post"));

  GameObject* a = w.Find("Gate/Guard A");
  ASSERT_EQ(a->components().size(), 2u);  // the template's tracer, the added one
  auto* own = static_cast<Tracer*>(a->components()[0].get());
  auto* badge = static_cast<Tracer*>(a->components()[1].get());
  EXPECT_EQ(own->label, "guard");
  EXPECT_FALSE(own->enabled());
  EXPECT_EQ(badge->label, "badge");
  EXPECT_EQ(badge->peer.get(), w.Find("Gate/Guard A/Head"));
  EXPECT_EQ(At("Gate/Guard A/Lamp")->peer.get(), a);
  EXPECT_EQ(At("Gate/Guard A/Squire")->label, "squire");
  EXPECT_EQ(At("Gate/Guard A/Squire/Head")->peer.get(), w.Find("Gate/Guard A/Squire"));

  // The other copy is the template as it is.
  EXPECT_EQ(At("Gate/Guard B/Arm/Hand")->label, "hand");
  EXPECT_EQ(At("Gate/Guard B/Head")->peer.get(), w.Find("Gate/Guard B"));
  EXPECT_TRUE(At("Gate/Guard B")->enabled());
  EXPECT_EQ(w.Find("Gate/Guard B")->components().size(), 1u);

  // Every copy woke once, with its placed values; the switched-off one did not enable.
  auto count = [](const std::string& line) { return std::count(Trace().begin(), Trace().end(), line); };
  EXPECT_EQ(count("left hand.Awake"), 1);
  EXPECT_EQ(count("hand.Awake"), 2);  // Guard B's and the squire's
  EXPECT_EQ(count("squire.Awake"), 1);
  EXPECT_EQ(count("badge.Awake"), 1);
  EXPECT_EQ(count("lamp.Awake"), 1);
  EXPECT_EQ(count("guard.OnEnable"), 1);  // Guard B's only
}

TEST_F(TemplateOverrides, ABadOverrideFailsTheLoadNamingFileAndPath) {
  struct Case {
    const char* name;
    const char* entry;  // the keys after the template's
    const char* error;  // after the scene's name
  };
  const Case cases[] = {
      {"NoObject", R"("overrides": [{"object": "Arm/Foot", "component": "Tracer", "fields": {"label": "x"}}])",
       "object \"Gate/Guard/Arm/Foot\": override: no such object in the copy of \"templates/Guard.json\""},
      {"NoComponent", R"("overrides": [{"object": "Head", "component": "Rigidbody", "fields": {"mass": 2}}])",
       "object \"Gate/Guard/Head\", component \"Rigidbody\": override: the object has no such component"},
      {"NoField", R"("overrides": [{"object": "Arm/Hand", "component": "Tracer", "fields": {"labell": "x"}}])",
       "object \"Gate/Guard/Arm/Hand\", component \"Tracer\", field \"labell\": unknown field"},
      {"EnabledAsField", R"("overrides": [{"object": "Head", "component": "Tracer", "fields": {"enabled": false}}])",
       "object \"Gate/Guard/Head\", component \"Tracer\", field \"enabled\": unknown field"},
      {"WrongType", R"("overrides": [{"component": "Tracer", "fields": {"traceUpdate": "yes"}}])",
       "object \"Gate/Guard\", component \"Tracer\", field \"traceUpdate\": expected true or false, got \"yes\""},
      {"Dangling", R"("overrides": [{"object": "Head", "component": "Tracer", "fields": {"peer": "Gate/Nobody"}}])",
       "object \"Gate/Guard/Head\", component \"Tracer\", field \"peer\": dangling reference \"Gate/Nobody\""},
      {"NoType", R"("overrides": [{"object": "Head", "fields": {"label": "x"}}])",
       "object \"Gate/Guard/Head\": override: \"component\" must name the component type"},
      {"UnknownKey", R"("overrides": [{"objet": "Head", "component": "Tracer"}])",
       "object \"Gate/Guard\": override: unknown key \"objet\""},
      {"NotAList", R"("overrides": {"Head": {}})", "object \"Gate/Guard\": \"overrides\" must be a list, got an object"},
      {"AddedUnknown", R"("components": [{"type": "NoSuchThing"}])",
       "object \"Gate/Guard\", component \"NoSuchThing\": unknown component"},
      {"ChildBad", R"("children": [{"name": "Lamp", "layer": 40}])",
       "object \"Gate/Guard/Lamp\": \"layer\" must be a whole number from 0 to 31, got 40"},
  };
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("Keep"));
  for (const Case& c : cases) {
    assets.Write(std::string("scenes/") + c.name + ".json",
                 GateScene(std::string(R"({"template": "templates/Guard.json", )") + c.entry + "}"));
    Log::Clear();
    Trace().clear();
    EXPECT_FALSE(SceneManager::Of(w).LoadSceneNow(c.name)) << c.name;
    ASSERT_EQ(Log::Lines().size(), 1u) << c.name;
    const std::string expected =
        std::string("Scene \"") + c.name + "\" not loaded: \"scenes/" + c.name + ".json\": " + c.error;
    EXPECT_EQ(Log::Lines()[0].text, expected);
    EXPECT_TRUE(Trace().empty()) << c.name;
    EXPECT_NE(w.Find("Keeper"), nullptr);
  }
}

TEST_F(TemplateOverrides, ABadOverrideInsideATemplateNamesBothFiles) {
  assets.Write("templates/Tower.json", R"({"name": "Tower", "children": [{"template": "templates/Guard.json",
    "overrides": [{"object": "Arm/Claw", "component": "Tracer"}]}]})");
  EXPECT_EQ(SceneManager::Of(w).Validate("templates/Tower.json", true),
            "\"templates/Tower.json\": object \"Tower/Guard/Arm/Claw\": override: no such object in the copy of "
            "\"templates/Guard.json\"");
}

}  // namespace
