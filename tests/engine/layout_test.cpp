// Canvas layout: anchors, pivots, nesting, the scaler and viewport placement.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/scene/clone.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

// Compares the four fields one by one, so a failure shows which edge is off; `what` names the
// table row. The 1e-3 slack, in pixels, absorbs float rounding from the anchor fractions and the
// scale.
void ExpectRect(const Rect& r, const Rect& want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

// Writes all five layout fields, so no case rests on the component's defaults. Anchors are
// fractions of the parent's rectangle; position and size are in canvas units, not screen pixels.
RectTransform* AddRect(GameObject* o, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 pos, Vector2 size) {
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

// A landscape canvas laid out for 1920 x 1080 that follows the screen height.
GameObject* MakeCanvas(World& w) {
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  // A match of 1 makes the scale the screen height over 1080. A 1080 x 540 screen gives 0.5, so
  // the canvas is 1080 / 0.5 = 2160 units wide; the width of the canvas changes with the aspect,
  // its height stays 1080. The expected numbers in the tables below rest on this.
  scaler->matchWidthOrHeight = 1;
  return canvas;
}

// One widget and where it must land on two screens. The inputs are in canvas units, the two
// expected rectangles in screen pixels, so the second also checks that the scale is applied after
// the layout.
struct AnchorCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  bool underPanel;  // inside a 400 x 300 panel pinned to the canvas's top-left corner
  Rect at1920x1080;  // screen pixels, y up
  Rect at1080x540;   // a 2:1 phone: the canvas is 2160 x 1080 units at half scale
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

// Builds the canvas, the optional panel and the widget anew for each row, then asks for the
// widget's rectangle at both screen sizes.
TEST_P(Anchors, PlaceTheWidgetAtBothResolutions) {
  const AnchorCase& c = GetParam();
  World w;
  GameObject* canvas = MakeCanvas(w);
  Transform* parent = &canvas->transform();
  if (c.underPanel) {
    GameObject* panel = w.CreateObject("Panel", parent);
    // Anchor and pivot both sit on the top-left corner, so a zero position hangs the panel from
    // it. At 1920 x 1080 it covers x 0 to 400 and y 780 to 1080; at half scale, x 0 to 200 and y
    // 390 to 540.
    AddRect(panel, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300});
    parent = &panel->transform();
  }
  GameObject* widget = w.CreateObject("Widget", parent);
  AddRect(widget, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
  // A child without a rectangle of its own covers its parent's.
  GameObject* label = w.CreateObject("Label", &widget->transform());

  ExpectRect(ScreenRectOf(*widget, {1920, 1080}), c.at1920x1080, c.what);
  // No frame runs between the two queries, so the rectangle has to follow from the screen size
  // passed in. A result remembered from the first call would fail here.
  ExpectRect(ScreenRectOf(*widget, {1080, 540}), c.at1080x540, c.what);
  ExpectRect(ScreenRectOf(*label, {1080, 540}), c.at1080x540, c.what);
}

// Worked example, the bottom bar: its anchors span the 1920 units of width and a sizeDelta of -40
// leaves 1880, centred by the pivot, so x is 20. On the phone the canvas is 2160 wide, which gives
// 2120 units from x 20, halved to 1060 pixels from x 10. The top-right case has its pivot at
// (1900, 1060); taking off the 300 x 120 size gives (1600, 940). In the panel, the bottom-right
// corner is (400, 780), the position moves it to (390, 790), and a pivot on the right edge puts x
// at 340.
INSTANTIATE_TEST_SUITE_P(
    Layout, Anchors,
    ::testing::Values(
        AnchorCase{"pinned to the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, false,
                   {860, 490, 200, 100}, {490, 245, 100, 50}},
        AnchorCase{"top-right corner, pivot on its corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 120}, false,
                   {1600, 940, 300, 120}, {920, 470, 150, 60}},
        AnchorCase{"bottom bar stretched across the width", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80}, false,
                   {20, 10, 1880, 80}, {10, 5, 1060, 40}},
        AnchorCase{"full stretch with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, false,
                   {50, 50, 1820, 980}, {25, 25, 1030, 490}},
        AnchorCase{"left edge, pivot on the left, off-centre pivot moves nothing else", {0, 0.5f}, {0, 0.5f},
                   {0, 0.5f}, {40, 0}, {160, 160}, false, {40, 460, 160, 160}, {20, 230, 80, 80}},
        AnchorCase{"in a panel: its bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, true,
                   {340, 790, 50, 50}, {170, 395, 25, 25}},
        AnchorCase{"in a panel: stretched over it", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, true,
                   {0, 780, 400, 300}, {0, 390, 200, 150}}));

struct ScalerCase {
  const char* what;
  ScaleMode mode;
  Vector2 screen;
  float match;
  float scale;
};

class Scaler : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(Scaler, MatchBlendsWidthAndHeight) {
  const ScalerCase& c = GetParam();
  // ScaleFor is asked on a bare scaler, with no world or canvas behind it: it needs just the
  // scaler's own fields and the screen size.
  CanvasScaler s;
  s.uiScaleMode = c.mode;
  s.referenceResolution = {1920, 1080};
  s.matchWidthOrHeight = c.match;
  // Set for every row, though the last one alone expects 2. A ScaleWithScreenSize row that let
  // this factor in would miss its expected scale.
  s.scaleFactor = 2;
  EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-4) << c.what;
}

// At 2560 x 1080 the width ratio is 2560 / 1920 = 4/3 and the height ratio is 1; match 0 picks the
// first, match 1 the second. At 3840 x 1080 the ratios are 2 and 1, and halfway must give sqrt(2),
// about 1.414, where a plain average would give 1.5. A match of 7 has to be clamped, since
// blending on past 1 would shrink the scale far below 1. An empty screen falls back to a scale of
// 1.
INSTANTIATE_TEST_SUITE_P(
    Layout, Scaler,
    ::testing::Values(
        ScalerCase{"same aspect: any match scales alike", ScaleMode::ScaleWithScreenSize, {1280, 720}, 0.3f, 2.0f / 3},
        ScalerCase{"ultra-wide, follow the width", ScaleMode::ScaleWithScreenSize, {2560, 1080}, 0, 4.0f / 3},
        ScalerCase{"ultra-wide, follow the height", ScaleMode::ScaleWithScreenSize, {2560, 1080}, 1, 1},
        ScalerCase{"halfway is the geometric mean", ScaleMode::ScaleWithScreenSize, {3840, 1080}, 0.5f,
                   static_cast<float>(std::sqrt(2.0))},
        ScalerCase{"a match past 1 reads as 1", ScaleMode::ScaleWithScreenSize, {2560, 1080}, 7, 1},
        ScalerCase{"an empty screen does not divide by zero", ScaleMode::ScaleWithScreenSize, {0, 0}, 0.5f, 1},
        ScalerCase{"constant pixel size uses the factor", ScaleMode::ConstantPixelSize, {2560, 1080}, 0, 2}));

TEST(Layout, ScalerSetsTheCanvasSizeInItsUnits) {
  World w;
  GameObject* canvas = MakeCanvas(w);
  const CanvasSpace space = CanvasSpaceOf(*canvas, {2560, 1080});
  // The height equals the reference height, so the scale is 1 and the extra screen width becomes
  // extra canvas units: 2560, not the 1920 of the reference.
  EXPECT_FLOAT_EQ(space.scale, 1);
  EXPECT_FLOAT_EQ(space.rect.width, 2560);
  // Without a scaler the canvas works in pixels; off every canvas there is no space.
  GameObject* plain = w.CreateObject("Plain");
  plain->AddComponent<Canvas>();
  EXPECT_FLOAT_EQ(CanvasSpaceOf(*plain, {800, 600}).rect.width, 800);
  GameObject* loose = w.CreateObject("Loose");
  // Being on no canvas is an ordinary answer, not an error: the space has a null canvas and the
  // screen rectangle is a default Rect. Callers have to check for it.
  EXPECT_EQ(CanvasSpaceOf(*loose, {800, 600}).canvas, nullptr);
  EXPECT_EQ(ScreenRectOf(*loose, {800, 600}), Rect());
}

// The viewport point is a fraction of the screen measured from its bottom-left corner, y up:
// {0.25, 0.75} on 1920 x 1080 is pixel (480, 810).
struct ViewportCase {
  Vector2 screen;
  Vector2 viewport;
};

class ViewportPlacement : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ViewportPlacement, PutsThePivotOnThatPointOfTheScreen) {
  const ViewportCase& c = GetParam();
  World w;
  GameObject* canvas = MakeCanvas(w);
  // A marker inside an off-centre, stretched panel, pivot at its bottom-left.
  GameObject* panel = w.CreateObject("Panel", &canvas->transform());
  // At 1920 x 1080 the anchors span x 192 to 1728 and y 216 to 648. Size and position then make
  // the panel x 227 to 1753 and y 191 to 643. The marker's anchor is therefore (1753, 643), and
  // putting it at mid-screen (960, 540) takes an anchoredPosition of (-793, -103). Leaving out the
  // parent's offset or stretch would show at once.
  AddRect(panel, {0.1f, 0.2f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {30, -15}, {-10, 20});
  GameObject* marker = w.CreateObject("Marker", &panel->transform());
  // With the pivot at the bottom-left, the x and y of the screen rectangle are the pivot's own
  // screen point, so the checks need no correction for the marker's size.
  RectTransform* r = AddRect(marker, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {64, 32});

  r->SetViewportPosition(c.viewport, c.screen);
  const Rect at = ScreenRectOf(*marker, c.screen);
  EXPECT_NEAR(at.x, c.viewport.x * c.screen.x, 1e-2);
  EXPECT_NEAR(at.y, c.viewport.y * c.screen.y, 1e-2);
  // Placed again at the same point, it stays: the position is absolute, not a nudge.
  const Vector2 first = r->anchoredPosition;
  r->SetViewportPosition(c.viewport, c.screen);
  EXPECT_NEAR(r->anchoredPosition.x, first.x, 1e-3);
  EXPECT_NEAR(r->anchoredPosition.y, first.y, 1e-3);
}

// The rows cover scale 1, the half-scale phone and an ultra-wide screen. The last puts the pivot
// on the top-left corner, at pixel (0, 1080), so the marker's body lies above the screen: the
// position is not pulled back inside.
INSTANTIATE_TEST_SUITE_P(Layout, ViewportPlacement,
                         ::testing::Values(ViewportCase{{1920, 1080}, {0.5f, 0.5f}},
                                           ViewportCase{{1920, 1080}, {0.25f, 0.75f}},
                                           ViewportCase{{1080, 540}, {0.9f, 0.1f}},
                                           ViewportCase{{2560, 1080}, {0, 1}}));

TEST(Layout, ViewportPlacementOfAWidgetOnNoCanvasChangesNothing) {
  World w;
  GameObject* o = w.CreateObject("Loose");
  // A non-zero start position, so that a call which reset the position would be noticed as well as
  // one which moved it.
  RectTransform* r = AddRect(o, {0, 0}, {0, 0}, {0, 0}, {5, 6}, {10, 10});
  r->SetViewportPosition({0.5f, 0.5f}, {800, 600});
  EXPECT_EQ(r->anchoredPosition, Vector2(5, 6));
  GameObject* canvas = MakeCanvas(w);
  // Now there is a canvas to place on, which leaves the NaN below as the one reason for the call
  // to do nothing.
  o->transform().SetParent(&canvas->transform(), false);
  r->SetViewportPosition({NAN, 0.5f}, {800, 600});
  // NaN never equals anything, itself included, so a NaN stored in either axis would fail this
  // check. One bad coordinate rejects the whole call: the valid y of 0.5 is not applied alone.
  EXPECT_EQ(r->anchoredPosition, Vector2(5, 6));
}

// A scene file carries the rectangles; values that make no layout fail the
// load with the file, object and component named.
constexpr const char* kSceneHead = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, )";

// Splices two JSON component objects into a fixed scene: `scaler` joins the Canvas object's
// component list, `widget` is the one component of its child Bar. The head ends in a comma after
// the Canvas entry, so `scaler` must not be empty.
std::string SceneWith(const std::string& scaler, const std::string& widget) {
  return std::string(kSceneHead) + scaler + R"(], "children": [{"name": "Bar", "components": [)" + widget +
         "]}]}]}";
}

TEST(Layout, SceneFilesCarryRectanglesAndScalers) {
  testsupport::TempAssets assets;
  assets.Write("scenes/build_order.json", R"({"scenes": ["Hud"]})");
  assets.Write("scenes/Hud.json",
               SceneWith(R"({"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1})",
                         R"({"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "anchoredPosition": [0, -10], "sizeDelta": [-20, 60]})"));
  World w;
  // The build order has to load before the scene can be asked for by name. ASSERT ends the test on
  // failure, since the lookup below would have nothing to find.
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("Hud"));
  GameObject* bar = w.Find("Canvas/Bar");
  ASSERT_NE(bar, nullptr);
  // Scale 540 / 1080 = 0.5 on a 1920 x 1080 unit canvas. The bar is 1920 - 20 = 1900 wide from x
  // 10; its top is at 1080 - 10 = 1070 and its bottom at 1010. Halved, that is (5, 505, 950, 30).
  ExpectRect(ScreenRectOf(*bar, {960, 540}), {5, 505, 950, 30}, "a top bar at half scale");
}

// The two JSON fragments go to SceneWith; `error` is the full expected message, so any change of
// wording in the engine has to be matched here.
struct BadRectCase {
  const char* scaler;
  const char* widget;
  const char* error;
};

class BadRects : public ::testing::TestWithParam<BadRectCase> {};

TEST_P(BadRects, FailTheLoadNamingWhereAndWhat) {
  const BadRectCase& c = GetParam();
  testsupport::TempAssets assets;
  assets.Write("scenes/build_order.json", R"({"scenes": ["Hud"]})");
  assets.Write("scenes/Hud.json", SceneWith(c.scaler, c.widget));
  World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  EXPECT_EQ(engine::SceneManager::Of(w).Validate("scenes/Hud.json", false), c.error);
}

// Each row breaks one thing and keeps the other component plain, so the message can have one
// cause. Errors in reading a field (wrong shape, unknown name) also name the field; values that
// read well but break a rule name the component and state the rule. Files are held to stricter
// limits than code: a match of 2 is refused here, while ScaleFor reads 7 as 1.
INSTANTIATE_TEST_SUITE_P(
    Layout, BadRects,
    ::testing::Values(
        BadRectCase{R"({"type": "CanvasScaler"})", R"({"type": "RectTransform", "anchorMax": [1.5, 1]})",
                    "\"scenes/Hud.json\": object \"Canvas/Bar\", component \"RectTransform\": anchorMax must lie "
                    "within [0, 1] on both axes"},
        BadRectCase{R"({"type": "CanvasScaler"})",
                    R"({"type": "RectTransform", "anchorMin": [0.8, 0], "anchorMax": [0.2, 1]})",
                    "\"scenes/Hud.json\": object \"Canvas/Bar\", component \"RectTransform\": anchorMin must not "
                    "exceed anchorMax"},
        BadRectCase{R"({"type": "CanvasScaler"})", R"({"type": "RectTransform", "pivot": [0.5]})",
                    "\"scenes/Hud.json\": object \"Canvas/Bar\", component \"RectTransform\", field \"pivot\": "
                    "expected [x, y], got a list"},
        BadRectCase{R"({"type": "CanvasScaler", "referenceResolution": [0, 1080]})", R"({"type": "RectTransform"})",
                    "\"scenes/Hud.json\": object \"Canvas\", component \"CanvasScaler\": referenceResolution must "
                    "be positive"},
        BadRectCase{R"({"type": "CanvasScaler", "matchWidthOrHeight": 2})", R"({"type": "RectTransform"})",
                    "\"scenes/Hud.json\": object \"Canvas\", component \"CanvasScaler\": matchWidthOrHeight must "
                    "lie within [0, 1]"},
        BadRectCase{R"({"type": "CanvasScaler", "uiScaleMode": "Stretchy"})", R"({"type": "RectTransform"})",
                    "\"scenes/Hud.json\": object \"Canvas\", component \"CanvasScaler\", field \"uiScaleMode\": "
                    "unknown value \"Stretchy\""},
        BadRectCase{R"({"type": "CanvasScaler"})", R"({"type": "Text", "fontSize": 0})",
                    "\"scenes/Hud.json\": object \"Canvas/Bar\", component \"Text\": fontSize must be from 1 to "
                    "300"}));

}  // namespace

namespace {

// The crosshair and markers: a widget put at the viewport point where the
// main camera sees a world point.
TEST(Layout, AMarkerSitsWhereTheCameraSeesItsWorldPoint) {
  World w;
  // SetViewportPosition is called below without a screen size, so the size set here has to agree
  // with the 1280 x 720 given to ScreenRectOf.
  Application::SetScreenSize(1280, 720);
  GameObject* eye = w.CreateObject("Eye");
  eye->AddComponent<Camera>();
  eye->transform().SetPosition({0, 1, 0});
  GameObject* canvas = MakeCanvas(w);
  GameObject* marker = w.CreateObject("Marker", &canvas->transform());
  RectTransform* r = AddRect(marker, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48});
  const Camera* cam = eye->GetComponent<Camera>();
  // The first target differs from the eye in z alone; the second is to one side and higher, the
  // third to the other side and lower, so a flipped axis would show.
  for (const Vector3 target : {Vector3(0, 1, 10), Vector3(3, 2, 12), Vector3(-4, 0, 8)}) {
    const Vector3 vp = cam->WorldToViewportPoint(target);
    r->SetViewportPosition({vp.x, vp.y});
    const Vector2 centre = ScreenRectOf(*marker, {1280, 720}).center();
    // The same point by the camera's own route to pixels. The marker went through viewport, canvas
    // units and scale, and both routes must meet within a twentieth of a pixel.
    const Vector3 screen = cam->WorldToScreenPoint(target);
    EXPECT_NEAR(centre.x, screen.x, 0.05f);
    EXPECT_NEAR(centre.y, screen.y, 0.05f);
  }
}

}  // namespace

namespace {

TEST(Layout, CopiesKeepValuesThatCodeSetEvenWhereAFileWouldBeRefused) {
  World w;
  GameObject* o = w.CreateObject("Marker");
  RectTransform* r = AddRect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  r->anchorMax = {1.5f, 1};  // out of the file range, set by code
  // BadRects shows a scene file with this same anchorMax of 1.5 being refused. A copy must not
  // pass through that check, or cloning an object that code had set up would fail or lose the
  // value.
  GameObject* copy = Instantiate(*o);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<RectTransform>()->anchorMax, Vector2(1.5f, 1));
}

}  // namespace
