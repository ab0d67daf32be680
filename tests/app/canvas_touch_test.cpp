// The window's screen: a mouse press or drag is a touch on the widget under
// it, at the layout of the current window size, topmost canvas first.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/canvas_view.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

using namespace engine;

namespace {

class CanvasTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    view.Init();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    canvas = MakeCanvas("Canvas", 0);
  }
  void TearDown() override { ImGui::DestroyContext(); }

  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* c = w.CreateObject(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    auto* s = c->AddComponent<CanvasScaler>();
    s->referenceResolution = {1920, 1080};
    s->matchWidthOrHeight = 0.5f;
    return c;
  }
  GameObject* Widget(GameObject* parent, const char* name, Vector2 anchor, Vector2 pivot, Vector2 size) {
    GameObject* o = w.CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->sizeDelta = size;
    return o;
  }
  Button* AddButton(GameObject* parent, const char* name, Vector2 anchor, Vector2 pivot, Vector2 size, int* clicks) {
    GameObject* o = Widget(parent, name, anchor, pivot, size);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // A fire button in the bottom right corner (x 1080-1280, y 520-720 at
  // 720p) and a move stick in the bottom left (x 0-200), drawn at 720p.
  std::pair<TouchButton*, TouchJoystick*> AddFireAndStick() {
    auto* button = Widget(canvas, "Fire", {1, 0}, {1, 0}, {300, 300})->AddComponent<TouchButton>();
    button->control = "Fire";
    auto* joystick = Widget(canvas, "Stick", {0, 0}, {0, 0}, {300, 300})->AddComponent<TouchJoystick>();
    joystick->control = "Move Stick";
    joystick->radius = 100;
    Draw({1280, 720});
    return {button, joystick};
  }
  // One drawn frame at a window size (points).
  void Draw(Vector2 screen) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    view.Draw(w, screen);
    ImGui::Render();
  }
  bool Tap(Vector2 at) {
    const bool down = view.PointerDown(at);
    const bool up = view.PointerUp(at);
    EXPECT_EQ(down, up);
    return down;
  }

  World w;
  app::CanvasView view;
  GameObject* canvas = nullptr;
};

constexpr Vector2 k720p{1280, 720}, k1080p{1920, 1080};

TEST_F(CanvasTouch, APressAndReleaseOnAButtonClicksIt) {
  int clicks = 0;
  // 600 x 150 at the centre: at 1280 x 720 it spans x 440-840, y 310-410.
  AddButton(canvas, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 150}, &clicks);
  Draw(k720p);
  EXPECT_TRUE(Tap({450, 320}));
  EXPECT_EQ(clicks, 1);
  // Pressed on it, let go elsewhere: no click, but the touch was the screen's.
  EXPECT_TRUE(view.PointerDown({640, 360}));
  EXPECT_TRUE(view.PointerUp({900, 360}));
  EXPECT_EQ(clicks, 1);
  // Nothing under the pointer: the game gets the press.
  EXPECT_FALSE(Tap({640, 600}));
  EXPECT_FALSE(Tap({430, 360}));
  EXPECT_EQ(clicks, 1);
  // After a resize the button is where its anchors put it.
  Draw(k1080p);
  EXPECT_FALSE(Tap({450, 320}));
  EXPECT_TRUE(Tap({1240, 600}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(CanvasTouch, PanelsShieldWhatLiesBehindThemAndGroupsThatLetTouchesThroughDoNot) {
  int behind = 0, play = 0;
  AddButton(canvas, "Behind", {0, 1}, {0, 1}, {300, 150}, &behind);
  AddButton(canvas, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 150}, &play);
  // A panel over the top-left corner, drawn after the button there.
  Widget(canvas, "Panel", {0, 1}, {0, 1}, {450, 225})->AddComponent<Image>();
  // A see-through overlay over the centre that does not catch touches.
  GameObject* overlay = Widget(canvas, "Overlay", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 400});
  overlay->AddComponent<CanvasGroup>()->blocksTouches = false;
  overlay->AddComponent<Image>();
  // A disabled button takes the touch and does nothing.
  int disabled = 0;
  AddButton(canvas, "Off", {1, 1}, {1, 1}, {300, 150}, &disabled)->interactable = false;
  Draw(k720p);

  EXPECT_TRUE(Tap({50, 50}));
  EXPECT_EQ(behind, 0);
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(play, 1);
  EXPECT_TRUE(Tap({1250, 30}));
  EXPECT_EQ(disabled, 0);
}

// A picture drawn on a button (a store row's icon, a label's backdrop) is part
// of the button: pressing it presses the button, as a finger expects.
TEST_F(CanvasTouch, APictureOnAButtonPressesTheButton) {
  int row = 0, off = 0;
  // The row spans x 440-840, y 310-410 at 720p; its icon the left 200 units.
  Button* rowButton = AddButton(canvas, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 150}, &row);
  GameObject* icon = Widget(&rowButton->gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {200, 150});
  icon->AddComponent<Image>();
  // A disabled button's picture takes the touch and does nothing.
  Button* offButton = AddButton(canvas, "Off", {1, 1}, {1, 1}, {300, 150}, &off);
  offButton->interactable = false;
  Widget(&offButton->gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100})->AddComponent<Image>();
  // A panel's picture that lies on no button still shields what is behind.
  int behind = 0;
  AddButton(canvas, "Behind", {0, 1}, {0, 1}, {300, 150}, &behind);
  GameObject* panel = Widget(canvas, "Panel", {0, 1}, {0, 1}, {450, 225});
  Widget(panel, "Picture", {0, 1}, {0, 1}, {450, 225})->AddComponent<Image>();
  Draw(k720p);

  EXPECT_TRUE(Tap({460, 360})) << "on the icon";
  EXPECT_EQ(row, 1);
  EXPECT_TRUE(Tap({800, 360})) << "on the row beside it";
  EXPECT_EQ(row, 2);
  EXPECT_TRUE(Tap({1230, 50}));
  EXPECT_EQ(off, 0);
  EXPECT_TRUE(Tap({50, 50}));
  EXPECT_EQ(behind, 0);
}

TEST_F(CanvasTouch, TheHigherSortingOrderIsOnTop) {
  int play = 0;
  AddButton(canvas, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 150}, &play);
  GameObject* cover = MakeCanvas("Cover", 1);
  Widget(cover, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080})->AddComponent<Image>();
  Draw(k720p);
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(play, 0);
  cover->GetComponent<Canvas>()->sortingOrder = -1;
  Draw(k720p);
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(play, 1);
}

TEST_F(CanvasTouch, TouchControlsFollowThePressAndTheDrag) {
  auto [button, joystick] = AddFireAndStick();

  EXPECT_TRUE(view.PointerDown({1180, 620}));
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(view.PointerUp({1180, 620}));
  EXPECT_FALSE(button->pressed());

  EXPECT_TRUE(view.PointerDown({100, 620}));
  EXPECT_TRUE(view.PointerMove({160, 580}));  // 60 right, 40 up
  EXPECT_NEAR(joystick->value().x, 0.6f, 1e-4);
  EXPECT_NEAR(joystick->value().y, 0.4f, 1e-4);
  // The drag keeps the stick even when it leaves the stick's rectangle.
  EXPECT_TRUE(view.PointerMove({100, 420}));
  EXPECT_NEAR(joystick->value().y, 1.0f, 1e-4);
  EXPECT_TRUE(view.PointerUp({100, 420}));
  EXPECT_EQ(joystick->value(), Vector2(0, 0));
}

TEST_F(CanvasTouch, ALockedCursorIsNoFingerButAPressAlreadyHeldStillEndsOnTheScreen) {
  auto [button, joystick] = AddFireAndStick();

  // Locked for mouse look: the hidden pointer lies over the controls, and
  // the press, the drag and the release are the game's.
  view.SetPointerLocked(true);
  EXPECT_FALSE(view.PointerDown({1180, 620}));
  EXPECT_FALSE(button->pressed());
  EXPECT_FALSE(view.PointerMove({1100, 600}));
  EXPECT_FALSE(view.PointerUp({1100, 600}));
  EXPECT_FALSE(view.PointerDown({100, 620}));
  EXPECT_FALSE(view.PointerMove({160, 580}));
  EXPECT_EQ(joystick->value(), Vector2(0, 0));
  EXPECT_FALSE(view.PointerUp({160, 580}));

  // A drag that began while the cursor was free keeps the stick until its
  // release, which lets the stick go.
  view.SetPointerLocked(false);
  EXPECT_TRUE(view.PointerDown({100, 620}));
  view.SetPointerLocked(true);
  EXPECT_TRUE(view.PointerMove({160, 580}));
  EXPECT_NEAR(joystick->value().x, 0.6f, 1e-4);
  EXPECT_TRUE(view.PointerUp({160, 580}));
  EXPECT_EQ(joystick->value(), Vector2(0, 0));
  EXPECT_FALSE(view.PointerDown({1180, 620}));

  // Free again: the same press is a touch.
  view.SetPointerLocked(false);
  EXPECT_TRUE(view.PointerDown({1180, 620}));
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(view.PointerUp({1180, 620}));
}

TEST_F(CanvasTouch, AWidgetDestroyedWhileHeldIsLetGo) {
  int clicks = 0;
  Button* b = AddButton(canvas, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 150}, &clicks);
  Draw(k720p);
  EXPECT_TRUE(view.PointerDown({640, 360}));
  w.DestroyImmediate(&b->gameObject());
  EXPECT_TRUE(view.PointerUp({640, 360}));
  EXPECT_EQ(clicks, 0);
}

}  // namespace

namespace {

TEST_F(CanvasTouch, ImmediateModeButtonsTakeTheMouseBeforeTheCanvases) {
  int canvasClicks = 0;
  AddButton(canvas, "Under", {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080}, &canvasClicks);
  const Rect resume(500, 300, 280, 60);  // GUI pixels from the top-left
  int guiClicks = 0;
  auto pass = [&] {
    GuiPass::Begin(view.TakeGuiPointer());
    guiClicks += GUI::Button(resume, "Resume");
    GuiPass::End();
  };
  Draw(k720p);
  view.PointerMove({600, 320});
  pass();  // the pointer is over the button now
  EXPECT_TRUE(view.PointerDown({600, 320}));
  pass();
  EXPECT_TRUE(view.PointerUp({610, 330}));
  pass();
  EXPECT_EQ(guiClicks, 1);
  EXPECT_EQ(canvasClicks, 0);
  pass();
  EXPECT_EQ(guiClicks, 1);  // a release counts in one pass only
  // Away from the GUI button the canvas button underneath takes the tap.
  view.PointerMove({100, 600});
  pass();
  EXPECT_TRUE(Tap({100, 600}));
  EXPECT_EQ(canvasClicks, 1);
}

}  // namespace
