// Hostile scene content: every load fails with one short error naming the
// file, and the current scene stays; nothing runs out of stack or memory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_assets.h"
#include "support/trace.h"

using namespace engine;
using Json = nlohmann::json;

namespace {
// An object `depth` levels deep, written as text (no recursion anywhere).
std::string DeepObject(int depth) {
  std::string s;
  // Each level opens an object and a list, so JSON nesting grows twice as fast as object depth.
  // The second loop closes both once per level; a depth of 2 gives n > n > leaf.
  for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
  s += "{\"name\": \"leaf\"}";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// The text is pasted between the brackets unchecked, so a case can pass broken or extreme content.
std::string Scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

class SceneLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("scenes/Good.json", Scene(R"({"name": "Keeper"})"));
    Log::Clear();
  }
  // Loads a scene that must fail and returns its single log line. The log is cleared first so that
  // older lines are not counted. EXPECT is used because ASSERT cannot return from a function with
  // a result, and an empty log therefore yields an empty string.
  std::string LoadError(const std::string& name) {
    Log::Clear();
    EXPECT_FALSE(SceneManager::Of(w).LoadSceneNow(name)) << name;
    EXPECT_EQ(Log::Lines().size(), 1u) << name;
    return Log::Lines().empty() ? "" : Log::Lines().back().text;
  }
  testsupport::TempAssets assets;
  World w;
};
}  // namespace

TEST_F(SceneLimits, HostileScenesFailWithOneShortErrorAndTheSceneStays) {
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("Good"));
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // At 100 levels, plus the few around it, this stays under the parser's limit of 128, so the
  // refusal comes from the field's type check.
  const std::string deepList = std::string(100, '[') + std::string(100, ']');
  // The values sit just past different limits: 1e400 does not fit a double, 1e39 fits a double but
  // not a float, and 4294967296 is 2^32, which would become layer 0 if cut to 32 bits. Quoted
  // names stop at 200 characters, so "templates/" (10) leaves room for 190 x's.
  const Case cases[] = {
      {"Deep", Scene(DeepObject(11000)), "\"scenes/Deep.json\": values nest deeper than 128 levels at line 1, column"},
      {"Overflow", Scene(R"({"name": "A", "transform": {"position": [1e400, 0, 0]}})"),
       "\"scenes/Overflow.json\": a number beyond the double range at line 1, column 55: \"1e400\""},
      {"BeyondFloat", Scene(R"({"name": "A", "transform": {"position": [1e39, 0, 0]}})"),
       "\"scenes/BeyondFloat.json\": object \"A\", field \"transform.position\": expected [x, y, z], got [1e+39, 0, 0]"},
      {"WideLayer", Scene(R"({"name": "A", "layer": 4294967296})"),
       "\"scenes/WideLayer.json\": object \"A\": \"layer\" must be a whole number from 0 to 31, got 4294967296"},
      {"DeepField", Scene(R"({"name": "A", "components": [{"type": "Tracer", "label": )" + deepList + "}]}"),
       "\"scenes/DeepField.json\": object \"A\", component \"Tracer\", field \"label\": expected a string, got a list"},
      {"LongName", Scene(R"({"name": ")" + std::string(100000, 'x') + R"(", "tag": 7})"),
       "\"scenes/LongName.json\": object \"" + std::string(200, 'x') + "...\": \"tag\" must be a string, got 7"},
      {"LongTemplate", Scene(R"({"template": "templates/)" + std::string(100000, 'x') + R"(.json"})"),
       "\"scenes/LongTemplate.json\": object \"(template instance)\": \"templates/" + std::string(190, 'x') +
           "...\": no such file"},
  };
  for (const Case& c : cases) {
    assets.Write(std::string("scenes/") + c.name + ".json", c.text);
    const std::string error = LoadError(c.name);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message is free.
    EXPECT_EQ(error.rfind("Scene \"" + std::string(c.name) + "\" not loaded: " + c.error, 0), 0u) << error.substr(0, 400);
    EXPECT_LT(error.size(), 500u) << c.name;
    EXPECT_EQ(SceneManager::Of(w).activeSceneName(), "Good") << c.name;
    // All cases share one world, so this also shows that earlier failures left the first scene's
    // object in place.
    EXPECT_NE(w.Find("Keeper"), nullptr) << c.name;
  }
}

TEST_F(SceneLimits, TemplatesCannotNestOrMultiplyWithoutBound) {
  // 40 levels in the scene, then a template of 40 more: past 64 in all.
  std::string inner = DeepObject(40);
  assets.Write("templates/Tower.json", inner);
  std::string outer;
  // Each file alone nests about 80 JSON levels and passes the parser's limit of 128. Only the
  // combined object depth, 40 plus 41, breaks the limit of 64.
  for (int i = 0; i < 40; ++i) outer += "{\"name\": \"n\", \"children\": [";
  outer += R"({"template": "templates/Tower.json"})";
  for (int i = 0; i < 40; ++i) outer += "]}";
  assets.Write("scenes/Towers.json", Scene(outer));
  EXPECT_NE(LoadError("Towers").find("\"templates/Tower.json\": object \"" + std::string("n/n/n")),
            std::string::npos);
  // LoadError clears the log only at its start, so the line it returned can still be read here.
  EXPECT_TRUE(Log::Lines().back().text.find("objects nest deeper than 64 levels") != std::string::npos)
      << Log::Lines().back().text;

  // Four templates, each placing the next ten times: 1,111 objects. Built
  // depth first, the 1,001st is the tenth T1 itself.
  for (int level = 0; level < 4; ++level) {
    Json t = {{"name", "T" + std::to_string(level)}, {"children", Json::array()}};
    // The `level < 3` test leaves the last template without children, which ends the chain.
    for (int i = 0; level < 3 && i < 10; ++i)
      t["children"].push_back({{"template", "templates/T" + std::to_string(level + 1) + ".json"}});
    assets.Write("templates/T" + std::to_string(level) + ".json", t.dump());
  }
  BuildOptions options;
  options.file = "scenes/Swarm.json";
  std::vector<GameObject*> roots;
  std::string error;
  const Json objects = Json::array({{{"template", "templates/T0.json"}}});
  // The limit is inclusive: exactly 1,111 objects are still allowed.
  options.maxObjects = 1111;
  ASSERT_TRUE(BuildStaged(w, objects, options, roots, error)) << error;
  // Removes the first result so that the world is empty before the second attempt, which the final
  // check on its roots depends on.
  w.DiscardStaged(roots);
  options.maxObjects = 1000;
  EXPECT_FALSE(BuildStaged(w, objects, options, roots, error));
  // T0 and nine complete T1 subtrees of 111 make 1,000 objects, so the next T1 is refused and the
  // chain in the message stops there.
  EXPECT_EQ(error,
            "\"scenes/Swarm.json\": the load would create more than 1000 objects (placing \"templates/T0.json\" > "
            "\"templates/T1.json\")");
  // A failed build hands back no partial result and leaves nothing in the world.
  EXPECT_TRUE(roots.empty());
  EXPECT_TRUE(w.roots().empty());
}

TEST_F(SceneLimits, ADeepBuildOrderIsRefusedWithAShortError) {
  // The first added bracket is in column 21 and is the third level of nesting. Level 129 is
  // therefore the 127th added bracket, in column 20 + 127 = 147.
  assets.Write("scenes/build_order.json", "{\"scenes\": [\"Good\", " + std::string(5000, '[') + std::string(5000, ']') + "]}");
  EXPECT_FALSE(SceneManager::Of(w).LoadBuildOrder());
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "Build order file \"scenes/build_order.json\": values nest deeper than 128 levels at "
                            "line 1, column 147"));
  // With 100 brackets the file parses, so this time the entry is refused for not being a scene
  // name, and the message quotes only its first 60 characters.
  assets.Write("scenes/build_order.json", "{\"scenes\": [\"Good\", " + std::string(100, '[') + std::string(100, ']') + "]}");
  Log::Clear();
  EXPECT_FALSE(SceneManager::Of(w).LoadBuildOrder());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "Build order file \"scenes/build_order.json\": bad scene name " +
                                      std::string(60, '[') + "...");
}
