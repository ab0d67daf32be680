// Cameras: which one is the main camera, and the viewport and ray maths.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/services/application.h"
#include "support/trace.h"

using namespace engine;

namespace {

// Keeps the screen size fixed around each test, because the aspect ratio of a camera follows from
// it and some tests change it.
class Cameras : public ::testing::Test {
 protected:
  void SetUp() override { Application::SetScreenSize(1280, 720); }
  // The screen size is a process setting the process reset leaves alone.
  void TearDown() override { Application::SetScreenSize(1280, 720); }
  // The camera is added to an active object and only then switched off if asked, so an inactive or
  // disabled one has been through the enabled state first. Tests rely on the order of calls to
  // Make as the enable order.
  Camera* Make(const char* name, const char* tag, bool active = true, bool enabled = true) {
    GameObject* o = w.CreateObject(name);
    o->tag = tag;
    auto* c = o->AddComponent<Camera>();
    c->SetEnabled(enabled);
    o->SetActive(active);
    return c;
  }
  World w;
};

struct MainCase {
  const char* tag;
  bool active, enabled;
  bool isMain;
};

class MainCameraRules : public Cameras, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainCameraRules, OnlyAnActiveEnabledCameraTaggedMainCameraIsMain) {
  const MainCase& c = GetParam();
  Camera* cam = Make("Cam", c.tag, c.active, c.enabled);
  // The pointer is compared rather than tested for null, so finding some other camera would fail
  // as well.
  EXPECT_EQ(Camera::main(), c.isMain ? cam : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Render, MainCameraRules,
                         ::testing::Values(MainCase{"MainCamera", true, true, true},
                                           MainCase{"Untagged", true, true, false},
                                           MainCase{"MainCamera", false, true, false},
                                           MainCase{"MainCamera", true, false, false}));

TEST_F(Cameras, SwitchingCamerasByActivatingTheirObjects) {
  Camera* before = Make("Heli Cam", "MainCamera");
  // Made inactive, so it joins the enabled cameras only when its object is activated below, behind
  // the one made first.
  Camera* after = Make("Jump Cam", "MainCamera", false);
  Camera* weapon = Make("Weapon Cam", "Untagged");
  EXPECT_EQ(Camera::main(), before);
  after->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), before) << "the earlier enabled camera stays main while both are on";
  before->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), after);
  before->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), after) << "re-enabled cameras go to the back of the line";
  // Only the tag changes here; neither camera is enabled or disabled, so main() can't rely on a
  // choice remembered from when they were.
  after->gameObject().tag = "Untagged";
  EXPECT_EQ(Camera::main(), before) << "the tag is read when asked";
  (void)weapon;
}

// Weapon and Map share depth 1, so their order comes from which was enabled first. Off has the
// lowest depth and would lead the list if disabled cameras were included.
TEST_F(Cameras, DrawOrderIsByDepthThenByEnableOrder) {
  Camera* weapon = Make("Weapon", "Untagged");
  weapon->depth = 1;
  Camera* world = Make("World", "MainCamera");
  world->depth = -1;
  Camera* map = Make("Map", "Untagged");
  map->depth = 1;
  Camera* off = Make("Off", "Untagged", true, false);
  off->depth = -5;
  std::vector<Camera*> order;
  RenderWorld::Of(w).CamerasByDepth(order);
  EXPECT_EQ(order, (std::vector<Camera*>{world, weapon, map})) << "disabled cameras do not draw";
  world->depth = 2;
  // The vector still holds the first result, and the expected list has just three entries, so the
  // call replaces the contents instead of appending. The new depth counts without re-enabling the
  // camera: World moves from first to last.
  RenderWorld::Of(w).CamerasByDepth(order);
  EXPECT_EQ(order, (std::vector<Camera*>{weapon, map, world}));
}

TEST_F(Cameras, ADestroyedMainCameraReadsAsAbsent) {
  Camera* cam = Make("Cam", "MainCamera");
  EXPECT_EQ(Camera::main(), cam);
  w.Destroy(&cam->gameObject());
  // A frame runs before the check, so nothing is tested here about main() between Destroy and the
  // end of that frame.
  testsupport::Frames(w, 1);
  EXPECT_EQ(Camera::main(), nullptr);
}

// A camera at `pos` turned by `euler`, and points in front of it.
struct PoseCase {
  Vector3 pos, euler;
  float fov;
  Vector2 screen;
};

class CameraMaths : public Cameras, public ::testing::WithParamInterface<PoseCase> {
 protected:
  // Sets the screen size from the case before any projection is asked for, so portrait and
  // landscape shapes are both covered.
  Camera* Posed() {
    const PoseCase& c = GetParam();
    Application::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Camera* cam = Make("Cam", "MainCamera");
    cam->transform().SetPosition(c.pos);
    cam->transform().SetEulerAngles(c.euler);
    cam->fieldOfView = c.fov;
    return cam;
  }
};

TEST_P(CameraMaths, ViewportPointsRoundTripAndMatchTheDrawnProjection) {
  Camera* cam = Posed();
  // Multiplied right to left: world to camera space first, then to clip space.
  const glm::mat4 clipFromWorld = cam->projectionMatrix() * cam->worldToCameraMatrix();
  // In a viewport point, x and y run from 0 to 1 across the view and z is the distance from the
  // camera in world units. Two of the points are opposite corners, where an error in aspect or
  // field of view is largest.
  for (Vector3 v : {Vector3(0.5f, 0.5f, 10), Vector3(0, 0, 2), Vector3(1, 1, 50), Vector3(0.25f, 0.9f, 0.5f)}) {
    const Vector3 world = cam->ViewportToWorldPoint(v);
    const Vector3 back = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(back.x, v.x, 1e-4);
    EXPECT_NEAR(back.y, v.y, 1e-4);
    EXPECT_NEAR(back.z, v.z, 1e-3);
    // The 3D view draws with the matrices: the same point lands at the same place.
    const glm::vec4 clip = clipFromWorld * glm::vec4(world, 1);
    // Dividing by w gives -1 to 1; halving and adding 0.5 turns that into the viewport's 0 to 1.
    // An x of -1 becomes 0, the left edge.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4);
    // z is measured along the forward axis, not as straight-line distance, so a corner point lies
    // farther from the camera than its z.
    EXPECT_NEAR(glm::dot(world - cam->transform().position(), cam->transform().forward()), v.z, 1e-3);
  }
  // Depth: the near plane maps to -1 and the far plane to +1.
  const glm::vec4 n = clipFromWorld * glm::vec4(cam->ViewportToWorldPoint({0.5f, 0.5f, cam->nearClipPlane}), 1);
  const glm::vec4 f = clipFromWorld * glm::vec4(cam->ViewportToWorldPoint({0.5f, 0.5f, cam->farClipPlane}), 1);
  EXPECT_NEAR(n.z / n.w, -1, 1e-3);
  EXPECT_NEAR(f.z / f.w, 1, 1e-3);
}

TEST_P(CameraMaths, ScreenRaysStartOnTheNearPlaneAndPassThroughTheirPoint) {
  Camera* cam = Posed();
  const Vector2 s = Camera::screenSize();
  const Ray centre = cam->ScreenPointToRay({s.x / 2, s.y / 2, 0});
  EXPECT_NEAR(glm::length(centre.direction - cam->transform().forward()), 0, 1e-5);
  // Holds for the centre ray alone: towards the edges the near plane is farther from the camera's
  // position than nearClipPlane.
  EXPECT_NEAR(glm::distance(centre.origin, cam->transform().position()), cam->nearClipPlane, 1e-4);
  for (Vector3 screen : {Vector3(0, 0, 0), Vector3(s.x, s.y, 0), Vector3(s.x * 0.1f, s.y * 0.7f, 0)}) {
    const Ray r = cam->ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5);
    // A second point under the same pixel, 40 units deep. The line to it from the ray's origin
    // must match the ray's direction, which ties the ray and point conversions together.
    const Vector3 far = cam->ScreenToWorldPoint({screen.x, screen.y, 40});
    const Vector3 along = glm::normalize(far - r.origin);
    EXPECT_NEAR(glm::length(along - r.direction), 0, 1e-4);
    const Vector3 sp = cam->WorldToScreenPoint(far);
    EXPECT_NEAR(sp.x, screen.x, 1e-2);
    EXPECT_NEAR(sp.y, screen.y, 1e-2);
  }
}

// Covers an unturned camera, a turned one on a portrait screen, and one pitched to 89 degrees with
// roll, close to where yaw and roll become hard to tell apart.
INSTANTIATE_TEST_SUITE_P(Render, CameraMaths,
                         ::testing::Values(PoseCase{{0, 0, 0}, {0, 0, 0}, 60, {1280, 720}},
                                           PoseCase{{3, 2, -7}, {20, 135, 0}, 45, {720, 1280}},
                                           PoseCase{{-1, 10, 4}, {89, 0, 30}, 90, {800, 600}}));

TEST_F(Cameras, KnownPointsLandWhereTheFieldOfViewSays) {
  Camera* cam = Make("Cam", "MainCamera");
  cam->fieldOfView = 90;  // the top edge is as high as the point is far
  // With 90 degrees of vertical view, half the height seen at depth 5 is 5 * tan(45) = 5. The 2:1
  // screen makes half the width 10, so x = -5 lands at 0.5 - 5 / 20 = 0.25.
  Application::SetScreenSize(200, 100);
  struct Case {
    Vector3 world, viewport;
  } cases[] = {
      {{0, 0, 5}, {0.5f, 0.5f, 5}},
      {{0, 5, 5}, {0.5f, 1, 5}},
      {{0, -5, 5}, {0.5f, 0, 5}},
      {{10, 0, 5}, {1, 0.5f, 5}},   // twice as wide as high
      {{-5, 0, 5}, {0.25f, 0.5f, 5}},
  };
  for (const Case& c : cases) {
    const Vector3 v = cam->WorldToViewportPoint(c.world);
    EXPECT_NEAR(glm::distance(v, c.viewport), 0, 1e-4) << c.world.x << "," << c.world.y;
  }
  cam->transform().SetEulerAngles({0, 90, 0});  // now looking along +X
  EXPECT_NEAR(glm::distance(cam->WorldToViewportPoint({5, 0, 0}), Vector3(0.5f, 0.5f, 5)), 0, 1e-4);
  // The point is 5 deep and 5 to the right, so 0.5 + 5 / 20 = 0.75.
  EXPECT_NEAR(cam->WorldToViewportPoint({5, 0, -5}).x, 0.75f, 1e-4) << "-Z is on the right when looking along +X";
}

}  // namespace
