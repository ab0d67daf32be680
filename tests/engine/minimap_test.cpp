// The minimap kit: icons made for markers, removed at once, gone with their
// objects, and the map's view of the markers around the player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/scene/clone.h"

using namespace engine;

namespace {

struct MapRig {
  World w;
  Minimap* map;
  GameObject* player;
  explicit MapRig(bool withMap = true) {
    player = w.CreateObject("Player");
    player->tag = "Player";
    map = withMap ? w.CreateObject("Map")->AddComponent<Minimap>() : nullptr;
  }
  MinimapMarker* Mark(const std::string& name, const Vector3& at, const Color& color = {1, 0, 0, 1}) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* m = o->AddComponent<MinimapMarker>();
    m->color = color;
    return m;
  }
  std::vector<Minimap::Blip> Blips() {
    std::vector<Minimap::Blip> out;
    EXPECT_TRUE(map->Collect(out));
    return out;
  }
};

TEST(Minimap, MarkersGetIconsUnderTheMapWhenTheyFirstRun) {
  MapRig r;
  MinimapMarker* m = r.Mark("Vest", {5, 0, 0});
  EXPECT_FALSE(m->HasIcon()) << "made when the marker first runs";
  r.w.Frame(0.02f);
  ASSERT_TRUE(m->HasIcon());
  EXPECT_EQ(m->iconObject()->transform().parent(), &r.map->transform());
  EXPECT_EQ(m->iconObject()->GetComponent<MinimapIcon>()->marker.get(), m);

  // Without a map in the scene there is no icon to have.
  MapRig bare(false);
  MinimapMarker* lone = bare.Mark("Vest", {5, 0, 0});
  bare.w.Frame(0.02f);
  EXPECT_FALSE(lone->HasIcon());
}

TEST(Minimap, EachMarkerFindsTheActiveMapOfItsOwnWorld) {
  // Two worlds on the same frame number, markers starting in both: each
  // icon goes on its own world's map.
  MapRig a, b;
  MinimapMarker* inA = a.Mark("Vest", {5, 0, 0});
  MinimapMarker* inB = b.Mark("Vest", {5, 0, 0});
  MinimapMarker* alsoInA = a.Mark("Helmet", {0, 0, 5});
  a.w.Frame(0.02f);
  b.w.Frame(0.02f);
  ASSERT_TRUE(inA->HasIcon() && inB->HasIcon() && alsoInA->HasIcon());
  EXPECT_EQ(inA->iconObject()->transform().parent(), &a.map->transform());
  EXPECT_EQ(alsoInA->iconObject()->transform().parent(), &a.map->transform());
  EXPECT_EQ(inB->iconObject()->transform().parent(), &b.map->transform());

  // The first map switched off and a second one made: a marker starting now
  // goes on the one that is on.
  a.map->gameObject().SetActive(false);
  Minimap* second = a.w.CreateObject("Second Map")->AddComponent<Minimap>();
  MinimapMarker* late = a.Mark("Boots", {3, 0, 3});
  a.w.Frame(0.02f);
  ASSERT_TRUE(late->HasIcon());
  EXPECT_EQ(late->iconObject()->transform().parent(), &second->transform());

  // Every map gone: a marker has nothing to go on.
  a.w.DestroyImmediate(&a.map->gameObject());
  a.w.DestroyImmediate(&second->gameObject());
  b.w.DestroyImmediate(&b.map->gameObject());
  MinimapMarker* lone = a.Mark("Gloves", {1, 0, 1});
  a.w.Frame(0.02f);
  EXPECT_FALSE(lone->HasIcon());
}

TEST(Minimap, RemovalsTakeEffectAtOnce) {
  struct Case {
    const char* name;
    bool wholeMarker;
  };
  for (const Case c : {Case{"icon", false}, Case{"marker", true}}) {
    MapRig r;
    MinimapMarker* m = r.Mark("Gun", {5, 0, 0});
    MinimapMarker* other = r.Mark("Other", {0, 0, 5});
    r.w.Frame(0.02f);
    const Ref<GameObject> icon(m->iconObject());
    ASSERT_EQ(r.Blips().size(), 2u) << c.name;
    if (c.wholeMarker) m->Remove();
    else m->RemoveIcon();
    // Within the same frame: the icon object is gone and the map shows only the other.
    EXPECT_EQ(icon.get(), nullptr) << c.name;
    EXPECT_FALSE(m->HasIcon()) << c.name;
    ASSERT_EQ(r.Blips().size(), 1u) << c.name;
    EXPECT_EQ(r.Blips()[0].marker, other) << c.name;
    const Ref<MinimapMarker> ref(m);
    r.w.Frame(0.02f);
    EXPECT_EQ(ref.get() == nullptr, c.wholeMarker) << c.name << ": the component itself goes at the end of the frame";
    EXPECT_EQ(r.Blips().size(), 1u) << c.name << ": and no icon comes back";
    if (MinimapMarker* still = ref.get()) still->RemoveIcon();  // twice is harmless
  }
}

TEST(Minimap, MarkersFollowTheirObjects) {
  MapRig r;
  MinimapMarker* npc = r.Mark("NPC", {5, 0, 0});
  r.w.Frame(0.02f);
  const Ref<GameObject> icon(npc->iconObject());

  // Inactive: the icon hides, and shows again with the object.
  npc->gameObject().SetActive(false);
  EXPECT_TRUE(r.Blips().empty());
  EXPECT_FALSE(icon->activeSelf());
  npc->gameObject().SetActive(true);
  EXPECT_EQ(r.Blips().size(), 1u);

  // Destroyed: the icon goes with it.
  r.w.Destroy(&npc->gameObject());
  r.w.Frame(0.02f);
  EXPECT_EQ(icon.get(), nullptr);
  EXPECT_TRUE(r.Blips().empty());
  EXPECT_EQ(r.map->transform().childCount(), 0u);

  // A copy of a marked object carries its own marker and icon.
  MinimapMarker* crate = r.Mark("Crate", {0, 0, 5});
  r.w.Frame(0.02f);
  GameObject* copy = Instantiate(crate->gameObject());
  r.w.Frame(0.02f);
  MinimapMarker* copied = copy->GetComponent<MinimapMarker>();
  ASSERT_TRUE(copied->HasIcon());
  EXPECT_NE(copied->iconObject(), crate->iconObject());
}

TEST(Minimap, ShowsMarkersAroundThePlayerTurnedToTheView) {
  // Range 50: the player at (10, 0, 10); markers in map units (rim = 1),
  // +y up on the map. With rotateWithPlayer the view direction is up.
  struct Case {
    float yaw;
    bool rotate;
    Vector3 marker;
    bool shown;
    Vector2 expected;
  };
  const Case cases[] = {
      {0, true, {10, 0, 35}, true, {0, 0.5f}},      // ahead
      {0, true, {35, 0, 10}, true, {0.5f, 0}},      // to the right
      {90, true, {35, 0, 10}, true, {0, 0.5f}},     // facing +x: that is ahead
      {90, false, {35, 0, 10}, true, {0.5f, 0}},    // north-up map
      {180, true, {10, 0, 35}, true, {0, -0.5f}},   // behind
      {0, true, {10, 30, 10}, true, {0, 0}},        // height does not count
      {0, true, {10, 0, 61}, false, {0, 0}},        // beyond the range
  };
  for (const Case& c : cases) {
    MapRig r;
    r.map->range = 50;
    r.map->rotateWithPlayer = c.rotate;
    r.player->transform().SetPosition({10, 0, 10});
    r.player->transform().SetRotation(Euler(0, c.yaw, 0));
    r.Mark("M", c.marker, {0, 1, 0, 1});
    r.w.Frame(0.02f);
    const auto blips = r.Blips();
    ASSERT_EQ(blips.size(), c.shown ? 1u : 0u) << c.yaw << " " << c.marker.x << "," << c.marker.z;
    if (!c.shown) continue;
    EXPECT_NEAR(blips[0].position.x, c.expected.x, 1e-4f) << c.yaw << " " << c.marker.x << "," << c.marker.z;
    EXPECT_NEAR(blips[0].position.y, c.expected.y, 1e-4f) << c.yaw << " " << c.marker.x << "," << c.marker.z;
    EXPECT_EQ(blips[0].color.g, 1);
  }

  // No player to centre on: nothing to show.
  MapRig lost;
  lost.player->tag = "Untagged";
  lost.Mark("M", {1, 0, 1});
  lost.w.Frame(0.02f);
  std::vector<Minimap::Blip> out(3);
  EXPECT_FALSE(lost.map->Collect(out));
  EXPECT_TRUE(out.empty());
}

}  // namespace

namespace {

// The disc keeps the same share of the screen's height on every screen, so a
// small phone is not a quarter covered by it.
TEST(Minimap, TheDiscScalesWithTheScreenHeight) {
  struct Case {
    ScreenCorner corner;
    Vector2 screen;
    Rect expected;
  };
  const Case cases[] = {
      {ScreenCorner::TopLeft, {2340, 1080}, {12, 1080 - 12 - 180, 180, 180}},
      {ScreenCorner::TopLeft, {640, 360}, {4, 360 - 4 - 60, 60, 60}},
      {ScreenCorner::BottomRight, {1280, 720}, {1280 - 8 - 120, 8, 120, 120}},
  };
  for (const Case& c : cases) {
    MapRig r;
    r.map->size = 180;
    r.map->corner = c.corner;
    const Rect got = r.map->ScreenRect(c.screen);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.screen.x;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.screen.x;
    EXPECT_NEAR(got.width, c.expected.width, 1e-3f) << c.screen.x;
    EXPECT_NEAR(got.height, c.expected.height, 1e-3f) << c.screen.x;
  }
}

}  // namespace
