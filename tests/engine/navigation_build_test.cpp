// The scene's navigation mesh: built from the layers its settings name,
// cached so an unchanged scene is not built again, rebuilt when anything
// changed or the cache file is bad.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cmath>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/navigation/nav_cache.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"

using namespace engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

using Source = NavMeshStats::Source;

// Searches every line the log still holds, so a match may come from an earlier load in the same
// test. Clear the log first when the line must belong to one particular load. The level must match
// exactly, while the text needs only to contain the part.
bool Logged(LogLevel level, const std::string& part) {
  for (const LogLine& l : Log::Lines())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

// Json::array is spelled out round the component because nlohmann::json turns a braced list of
// string-led pairs into an object. Without it, the nesting decides between array and object by
// itself.
Json BoxObject(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
  return {{"name", name},
          {"layer", layer},
          {"transform", {{"position", {pos.x, pos.y, pos.z}}}},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}})}};
}

struct SceneFiles : ::testing::Test {
  fs::path root;
  void SetUp() override {
    RegisterEngineTypes();
    root = fs::temp_directory_path() / ("zorn_nav_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "assets" / "scenes");
    fs::create_directories(root / "data");
    Application::SetAssetsPath(root / "assets");
    Application::SetDataPath(root / "data");
    NavMeshCache::ForgetAll();
  }
  void TearDown() override {
    Application::SetAssetsPath("assets");
    fs::remove_all(root);
  }
  // Scene files are read once per run and name: every variant gets a name
  // of its own.
  std::string Write(const Json& navigation, float wallX = 0, int floorLayer = 0) {
    const std::string name =
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + std::to_string(++scenes);
    Json settings = Json::object();
    if (!navigation.is_null()) settings["navigation"] = navigation;
    Json npc = {{"name", "NPC"},
                {"transform", {{"position", {0, 0, -5}}}},
                {"components", Json::array({{{"type", "NavMeshAgent"}}})}};
    Json scene = {{"settings", settings},
                  {"objects", Json::array({BoxObject("Floor", {0, -0.5f, 0}, {20, 1, 20}, floorLayer),
                                           BoxObject("Wall", {wallX, 1, 0}, {12, 2, 0.5f}), npc})}};
    std::ofstream(root / "assets" / "scenes" / (name + ".json")) << scene.dump(2);
    return name;
  }
  // Loads the scene in `w`; returns how its mesh came about.
  Source Load(World& w, const std::string& name) {
    EXPECT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(name));
    w.Frame(1.0f / 60);
    NavigationWorld* nav = NavigationWorld::Find(w);
    return nav ? nav->stats().source : Source::None;
  }
  bool NpcOnMesh(World& w) {
    GameObject* npc = w.Find("NPC");
    return npc && npc->GetComponent<NavMeshAgent>()->isOnNavMesh();
  }
  fs::path CacheFile(const std::string& name) const { return root / "data" / "navmesh" / (name + ".navmesh"); }
  // Builds the scene's mesh and reads back the cache file it wrote.
  std::string BuiltCacheBytes(const std::string& name) {
    World w;
    EXPECT_EQ(Load(w, name), Source::Built);
    std::ifstream in(CacheFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int scenes = 0;
};

// Takes one scene through the three sources in turn: built at first, from memory on a reload, and
// from disk once memory is forgotten.
TEST_F(SceneFiles, UnchangedSceneIsNotBuiltAgain) {
  const std::string yard = Write({{"layers", {0}}, {"agentRadius", 0.5}});
  World w;
  EXPECT_EQ(Load(w, yard), Source::Built);
  EXPECT_TRUE(NpcOnMesh(w));
  EXPECT_TRUE(fs::exists(CacheFile(yard)));
  EXPECT_TRUE(Logged(LogLevel::Info, "Navigation mesh for scenes/" + yard + ".json built"));
  EXPECT_EQ(Load(w, yard), Source::Memory);  // reloaded in the same run
  EXPECT_TRUE(NpcOnMesh(w));
  NavMeshCache::ForgetAll();  // a new run of the game
  // A second World alone would still find the mesh in memory, which is why the cache is forgotten
  // first.
  World fresh;
  EXPECT_EQ(Load(fresh, yard), Source::Disk);
  EXPECT_TRUE(NpcOnMesh(fresh));
  GameObject* npc = fresh.Find("NPC");
  // Walking to the far side of the wall shows that the mesh read from disk can be used for paths,
  // not just that it loaded. 600 frames give the agent 10 s.
  ASSERT_TRUE(npc->GetComponent<NavMeshAgent>()->SetDestination({0, 0, 5}));
  for (int i = 0; i < 600; ++i) fresh.Frame(1.0f / 60);
  EXPECT_NEAR(npc->transform().position().z, 5, 0.2f);
}

TEST_F(SceneFiles, ChangedGeometryOrSettingsBuildAgain) {
  const std::string yard = Write({{"layers", {0}}});
  World w;
  ASSERT_EQ(Load(w, yard), Source::Built);
  NavigationWorld& nav = *NavigationWorld::Find(w);
  const uint64_t first = nav.stats().key;
  // The wall moved (another part of the scene switched on): a different
  // key, built again and kept beside the first geometry's file.
  w.Find("Wall")->transform().SetPosition({3, 1, 0});
  nav.Invalidate();
  ASSERT_TRUE(nav.mesh());
  EXPECT_EQ(nav.stats().source, Source::Built);
  const uint64_t moved = nav.stats().key;
  EXPECT_NE(moved, first);
  EXPECT_TRUE(fs::exists(NavMeshCache::VariantOf(CacheFile(yard), moved)));
  NavMeshCache::ForgetAll();
  World again;
  EXPECT_EQ(Load(again, yard), Source::Disk) << "the scene as in its file keeps its own mesh";
  // Each geometry is read back from its own file, with no warning.
  Log::Clear();
  again.Find("Wall")->transform().SetPosition({3, 1, 0});
  NavigationWorld& againNav = *NavigationWorld::Find(again);
  againNav.Invalidate();
  ASSERT_TRUE(againNav.mesh());
  EXPECT_EQ(againNav.stats().source, Source::Disk);
  EXPECT_EQ(againNav.stats().key, moved);
  EXPECT_FALSE(Logged(LogLevel::Warning, "not used"));
  // Same geometry, other settings: built.
  const std::string thinner = Write({{"layers", {0}}, {"agentRadius", 0.3}});
  EXPECT_EQ(Load(again, thinner), Source::Built);
  // Another scene's file is not taken for this one.
  fs::copy_file(CacheFile(yard), CacheFile(thinner), fs::copy_options::overwrite_existing);
  NavMeshCache::ForgetAll();
  Log::Clear();
  World third;
  EXPECT_EQ(Load(third, thinner), Source::Built);
  EXPECT_TRUE(Logged(LogLevel::Warning, "made for other geometry or settings"));
}

TEST_F(SceneFiles, DamagedCacheFileIsBuiltAgain) {
  const std::string yard = Write({{"layers", {0}}});
  const std::string bytes = BuiltCacheBytes(yard);
  ASSERT_GT(bytes.size(), 100u);
  // A byte flipped in the middle, or the file cut short.
  for (const bool cut : {false, true}) {
    std::string bad = bytes;
    if (cut) bad.resize(bad.size() / 2);
    else bad[bad.size() / 2] ^= 0x5a;
    std::ofstream(CacheFile(yard), std::ios::binary) << bad;
    NavMeshCache::ForgetAll();
    Log::Clear();
    World w;
    EXPECT_EQ(Load(w, yard), Source::Built) << cut;
    EXPECT_TRUE(Logged(LogLevel::Warning, "Navigation mesh cache \"" + CacheFile(yard).string() + "\" not used"))
        << cut;
    EXPECT_TRUE(NpcOnMesh(w));
  }
  // The rebuilt file is good again.
  NavMeshCache::ForgetAll();
  World w;
  EXPECT_EQ(Load(w, yard), Source::Disk);
}

// The cache's own checksum, so a crafted file passes it.
uint64_t CacheChecksum(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i + 8 < bytes.size(); ++i)
    h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return h;
}

TEST_F(SceneFiles, ACraftedCacheWithAGoodChecksumIsBuiltAgain) {
  const std::string yard = Write({{"layers", {0}}});
  const std::string bytes = BuiltCacheBytes(yard);
  // magic, version, key; origin, tile width, max tiles, max polygons,
  // polygons, tile count; then each tile's x, y, size and Detour data.
  constexpr size_t kMaxTiles = 8 + 4 + 8 + 12 + 4;
  constexpr size_t kTile = kMaxTiles + 4 + 4 + 4 + 4 + 4 + 4 + 4;
  dtMeshHeader header;
  ASSERT_GT(bytes.size(), kTile + sizeof header);
  std::memcpy(&header, bytes.data() + kTile, sizeof header);
  ASSERT_EQ(header.magic, DT_NAVMESH_MAGIC);
  const size_t firstVertex = kTile + ((sizeof header + 3) & ~size_t(3));
  const size_t firstPoly = firstVertex + ((12 * header.vertCount + 3) & ~3);
  auto put = [](std::string& b, size_t at, auto value) { std::memcpy(b.data() + at, &value, sizeof value); };
  struct Case {
    const char* what;
    size_t at;
    int32_t value;  // written as 4 bytes, or 2 where `twoBytes`
    bool twoBytes;
  };
  const Case cases[] = {
      {"max tiles beyond Detour's references", kMaxTiles, 1 << 30, false},
      {"a tile width that makes a query walk millions of tiles", kMaxTiles - 4, std::bit_cast<int32_t>(1.2e-5f), false},
      {"polygon count past the data", kTile + offsetof(dtMeshHeader, polyCount), 0x7fffffff, false},
      {"vertex count past the data", kTile + offsetof(dtMeshHeader, vertCount), 3000, false},
      {"no links", kTile + offsetof(dtMeshHeader, maxLinkCount), 0, false},
      {"polygon vertex out of range", firstPoly + offsetof(dtPoly, verts), 0xfff0, true},
      {"neighbour out of range", firstPoly + offsetof(dtPoly, neis), 0x7000, true},
      {"tile elsewhere", kTile + offsetof(dtMeshHeader, x), 40, false},
      // Finite but far: distances squared to it overflow, and Detour's
      // nearest-point search then finds no edge at all.
      {"a vertex far outside its tile", firstVertex, std::bit_cast<int32_t>(3e30f), false},
      {"a tile as tall as a float allows", kTile + offsetof(dtMeshHeader, bmax) + 4, std::bit_cast<int32_t>(3e38f),
       false},
  };
  for (const Case& c : cases) {
    std::string bad = bytes;
    if (c.twoBytes) put(bad, c.at, static_cast<uint16_t>(c.value));
    else put(bad, c.at, c.value);
    put(bad, bad.size() - 8, CacheChecksum(bad));
    std::ofstream(CacheFile(yard), std::ios::binary | std::ios::trunc) << bad;
    NavMeshCache::ForgetAll();
    Log::Clear();
    World w;
    EXPECT_EQ(Load(w, yard), Source::Built) << c.what;
    EXPECT_TRUE(Logged(LogLevel::Warning, "Navigation mesh cache \"" + CacheFile(yard).string() + "\" not used (damaged"))
        << c.what;
    EXPECT_TRUE(NpcOnMesh(w)) << c.what;
  }
  // The untouched file with its checksum recomputed is taken as it is.
  std::string same = bytes;
  put(same, same.size() - 8, CacheChecksum(same));
  EXPECT_EQ(same, bytes);
}

TEST_F(SceneFiles, TheShippedMeshIsTakenWhenItsKeyMatches) {
  // A mesh in the assets' navmesh/ folder, made for this scene as it is.
  const std::string yard = Write({{"layers", {0}}});
  {
    World w;
    ASSERT_EQ(Load(w, yard), Source::Built);
  }
  fs::create_directories(root / "assets" / "navmesh");
  const fs::path shipped = root / "assets" / "navmesh" / (yard + ".navmesh");
  fs::rename(CacheFile(yard), shipped);
  NavMeshCache::ForgetAll();
  {
    World w;
    EXPECT_EQ(Load(w, yard), Source::Shipped);
    EXPECT_TRUE(NpcOnMesh(w));
    EXPECT_FALSE(fs::exists(CacheFile(yard))) << "nothing to cache";
  }
  // Stale (the scene's settings changed since), or damaged: built, cached
  // in the data folder as before, and the data folder's taken next time.
  for (const bool damaged : {false, true}) {
    const std::string changed = Write({{"layers", {0}}, {"agentRadius", damaged ? 0.4 : 0.3}});
    const fs::path other = root / "assets" / "navmesh" / (changed + ".navmesh");
    fs::copy_file(shipped, other);
    if (damaged) fs::resize_file(other, fs::file_size(other) - 9);
    NavMeshCache::ForgetAll();
    Log::Clear();
    World w;
    EXPECT_EQ(Load(w, changed), Source::Built) << damaged;
    EXPECT_TRUE(Logged(LogLevel::Warning, "Navigation mesh cache \"" + other.string() + "\" not used (")) << damaged;
    EXPECT_TRUE(NpcOnMesh(w)) << damaged;
    NavMeshCache::ForgetAll();
    World again;
    EXPECT_EQ(Load(again, changed), Source::Disk) << damaged;
  }
}

TEST_F(SceneFiles, OnlyTheNamedLayersAreWalkable) {
  struct Case {
    Json navigation;
    int floorLayer;
    bool onMesh;
  };
  // The wall stays on layer 0 in all the cases. With the floor on layer 3 and only layer 0 named,
  // there is still geometry to build from, but none under the NPC 5 m away.
  const Case cases[] = {
      {Json(), 0, true},  // no settings: layer 0
      {{{"layers", {0}}}, 3, false},
      {{{"layers", {0, 3}}}, 3, true},
      {false, 0, false},  // no navigation in this scene
  };
  for (const Case& c : cases) {
    const std::string name = Write(c.navigation, 0, c.floorLayer);
    World w;
    // The source is ignored, as this test asks only where the NPC ends up.
    Load(w, name);
    EXPECT_EQ(NpcOnMesh(w), c.onMesh) << c.navigation.dump() << " floor layer " << c.floorLayer;
  }
}

TEST_F(SceneFiles, BadSettingsAreReportedAndDefaultsUsed) {
  // One value of the wrong type, one out of range, one text in place of a number and one unknown
  // key. Each must be reported, so the first error may not end the checking.
  const std::string bad = Write({{"layers", "all"}, {"agentRadius", -1}, {"cellSize", "fine"}, {"bogus", 1}});
  World w;
  EXPECT_EQ(Load(w, bad), Source::Built);
  EXPECT_TRUE(NpcOnMesh(w));
  const std::string file = "Scene file \"scenes/" + bad + ".json\": settings ";
  EXPECT_TRUE(Logged(LogLevel::Error, file + "\"navigation.layers\" must be a list of layer numbers"));
  EXPECT_TRUE(Logged(LogLevel::Error, file + "\"navigation.agentRadius\" must be between"));
  EXPECT_TRUE(Logged(LogLevel::Error, file + "\"navigation.cellSize\" must be a number"));
  EXPECT_TRUE(Logged(LogLevel::Error, file + "\"navigation\" has an unknown key \"bogus\""));
  const std::string worse = Write(Json::array({1, 2}));
  // Memory although the scene has a new name: the lookup goes by geometry and settings, and both
  // scenes fall back to the same defaults.
  EXPECT_EQ(Load(w, worse), Source::Memory);  // the defaults: the same mesh as before
  EXPECT_TRUE(Logged(LogLevel::Error, "settings \"navigation\" must be an object or false"));
}

TEST_F(SceneFiles, SettingsOutsideRecastsLimitsAreMappedOrRaised) {
  // Each value alone is in range; Recast takes detail samples 0 m (none) or
  // at least 0.9 m apart, and agents at least 3 voxels tall.
  struct Case {
    Json navigation;
    const char* error;  // the key named, or empty when the value is taken
  };
  const Case cases[] = {
      {{{"detailSampleDistance", 0}}, ""},  // none
      {{{"detailSampleDistance", 0.5}}, "navigation.detailSampleDistance\" must be 0 (none) or at least 0.9 m"},
      {{{"detailSampleDistance", 1}}, "navigation.detailSampleDistance\" must be 0 (none) or at least 0.9 m"},
      {{{"detailSampleDistance", 4.5}}, ""},
      {{{"detailSampleDistance", 0}, {"cellSize", 0.05}}, ""},
      {{{"detailSampleDistance", 6}, {"cellSize", 0.05}}, "navigation.detailSampleDistance\" must be 0 (none)"},
      {{{"agentHeight", 0.2}}, "navigation.agentHeight\" must be at least 3 cells of cellHeight 0.1 m, got 0.2 m"},
  };
  for (const Case& c : cases) {
    Json navigation = c.navigation;
    navigation["layers"] = {0};
    const std::string name = Write(navigation);
    Log::Clear();
    World w;
    EXPECT_NE(Load(w, name), Source::None) << navigation.dump();  // built, or the mesh of an equal mapping
    EXPECT_TRUE(NpcOnMesh(w)) << navigation.dump();
    const bool said = Logged(LogLevel::Error, c.error);
    EXPECT_EQ(said, *c.error != 0) << navigation.dump();
    Json scene;
    std::ifstream(root / "assets" / "scenes" / (name + ".json")) >> scene;
    EXPECT_EQ(NavBuildSettings::Problems(scene["settings"], "x").size(), *c.error ? 1u : 0u) << navigation.dump();
  }
}

TEST_F(SceneFiles, AFarColliderGivesAClearErrorInsteadOfAHang) {
  // Far enough that the tile count would overflow an int.
  Json npc = {{"name", "NPC"}, {"components", Json::array({{{"type", "NavMeshAgent"}}})}};
  Json scene = {{"settings", {{"navigation", {{"layers", {0}}}}}},
                {"objects", Json::array({BoxObject("Floor", {0, -0.5f, 0}, {20, 1, 20}),
                                         BoxObject("Far", {838859, 0, 838859}, {1, 1, 1}), npc})}};
  // Written by hand because Write has a fixed set of objects. The fixed name is fine as long as
  // just one scene in the run uses it.
  std::ofstream(root / "assets" / "scenes" / "Far.json") << scene.dump(2);
  World w;
  EXPECT_EQ(Load(w, "Far"), Source::None);
  EXPECT_FALSE(NpcOnMesh(w));
  // The floor begins at -10 and the far box ends at 838859.5, a span of 838869.5. Matching only
  // the leading digits leaves the rounding of the message open.
  EXPECT_TRUE(Logged(LogLevel::Error, "Navigation mesh for scenes/Far.json not built: the geometry on the navigation "
                                      "layers spans 8388"))
      << (Log::Lines().empty() ? "" : Log::Lines().back().text);
}

}  // namespace

TEST_F(SceneFiles, APathGoesRoundTheWallAndNoneLeadsOffTheMesh) {
  const std::string yard = Write({{"layers", {0}}, {"agentRadius", 0.5}});
  World w;
  ASSERT_EQ(Load(w, yard), Source::Built);
  NavigationWorld& nav = *NavigationWorld::Find(w);
  std::vector<Vector3> corners;
  const Vector3 from{0, 0, -5}, to{0, 0, 5};
  ASSERT_TRUE(nav.FindPath(from, to, {2, 4, 2}, corners));
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.back().x, to.x, 0.3f);
  EXPECT_NEAR(corners.back().z, to.z, 0.3f);
  // The wall spans x -6..6 at z 0: every leg that crosses z 0 does so past its end.
  float length = 0;
  Vector3 last = from;
  for (const Vector3& c : corners) {
    if ((last.z < 0) != (c.z < 0)) {
      const float t = last.z / (last.z - c.z);
      EXPECT_GT(std::fabs(last.x + (c.x - last.x) * t), 6.0f);
    }
    length += glm::length(c - last);
    last = c;
  }
  EXPECT_GT(length, 15.0f);
  // The mesh moved with the world: the way does too.
  nav.ShiftOrigin({100, 0, 0});
  std::vector<Vector3> shifted;
  ASSERT_TRUE(nav.FindPath(from + Vector3(100, 0, 0), to + Vector3(100, 0, 0), {2, 4, 2}, shifted));
  ASSERT_EQ(shifted.size(), corners.size());
  EXPECT_NEAR(shifted.front().x, corners.front().x + 100, 1e-3f);
  EXPECT_FALSE(nav.FindPath(from + Vector3(100, 0, 0), {500, 0, 500}, {2, 4, 2}, shifted));
  EXPECT_TRUE(shifted.empty());
}
