// The parachute's steering stick, dragged the way a finger drags it on the
// window's screen, feeds the "Horizontal" and "Vertical" axes.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/canvas_view.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/touch_joystick.h"

namespace {

class ParachuteStick : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    view.Init();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  void TearDown() override {
    ImGui::DestroyContext();
    engine::Application::SetAssetsPath("assets");
  }
  void Draw() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    view.Draw(w, {1280, 720});
    ImGui::Render();
  }

  engine::World w;
  app::CanvasView view;
};

TEST_F(ParachuteStick, ADragOnTheStickSteersThroughTheNamedAxes) {
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("ParachuteDrop"));
  w.Frame(1.0f / 60);
  Draw();
  // The stick's centre: (270, 260) reference units from the bottom left of
  // a 1920 x 1080 layout, two thirds of that at 720p.
  const engine::Vector2 centre{180, 720 - 260 * 2.0f / 3};
  ASSERT_TRUE(view.PointerDown(centre));
  ASSERT_TRUE(view.PointerMove(centre + engine::Vector2(65, -65)));  // right and up, half the 130-point radius each
  auto* stick = w.FindByPath("Drop Canvas/Parachute Stick")->GetComponent<engine::TouchJoystick>();
  EXPECT_NEAR(stick->value().x, 0.5f, 0.01f);  // the knob over its centre lets the finger through
  w.Frame(1.0f / 60);
  EXPECT_NEAR(engine::Input::GetAxisRaw("Horizontal"), 0.5f, 0.01f);
  EXPECT_NEAR(engine::Input::GetAxisRaw("Vertical"), 0.5f, 0.01f);
  EXPECT_TRUE(view.PointerUp(centre));
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(engine::Input::GetAxisRaw("Vertical"), 0);
}

}  // namespace
