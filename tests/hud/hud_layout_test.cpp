// The gameplay HUD as a player sees it, on a 1280 x 720 window and on a
// 2340 x 1080 phone: every shown element (texts, buttons, sticks, the
// minimap disc) has a place of its own that nothing else covers, with the
// countdown, the objective, the wave lines and the status texts all up.
// Rectangles come from the same layout the window draws and hit-tests with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kits/minimap.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/shown_widgets.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"
#include "framework/game_manager.h"
#include "support/run_trace_file.h"

namespace {

struct Shown {
  std::string path;
  engine::Rect rect;  // screen points
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct LayoutCase {
  int level, gameType;
  int width, height;
  bool moreOpen;  // the group of rarer actions opened with its button
  bool debugView = false;  // the window's debug view on: its buttons show too
};

class HudLayout : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("hud-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataPath(dataDir);
    engine::Prefs::Reload();
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    engine::Application::SetWindowed(true);  // as the window shows it, the debug view off
  }
  void TearDown() override {
    engine::Application::SetWindowed(false);
    std::filesystem::remove_all(dataDir);
  }

  std::filesystem::path dataDir;
  engine::World w;
};

TEST_P(HudLayout, NoTwoShownElementsOverlap) {
  const LayoutCase& c = GetParam();
  engine::Application::SetScreenSize(c.width, c.height);
  engine::Application::SetDebugView(c.debugView);
  engine::Prefs::SetInt("Game Type", c.gameType);
  game::GameManager::Instance().CurrentLevel = c.level;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
  for (int i = 0; i < 4 * 60; ++i) w.Frame(1.0f / 60);
  if (c.moreOpen) {
    int opened = 0;
    for (const char* controls : {"Canvas/HUD/Controls 1", "Canvas/HUD/Controls 2", "Canvas/HUD/Controls 3"}) {
      engine::GameObject* o = w.Find(controls);
      if (!o || !o->activeInHierarchy() || engine::CanvasGroup::EffectiveAlpha(*o) <= 0) continue;
      auto* toggle = o->transform().Find("More Toggle")->gameObject().GetComponent<engine::Button>();
      ASSERT_TRUE(toggle && toggle->Click());
      ++opened;
      EXPECT_TRUE(o->transform().Find("More")->gameObject().activeSelf());
    }
    EXPECT_EQ(opened, 1);
    w.Frame(1.0f / 60);
  }

  const engine::Vector2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
  std::vector<Shown> shown;
  std::vector<engine::Canvas*> canvases;
  std::vector<engine::ShownWidget> widgets;
  engine::CollectShownWidgets(w, screen, canvases, widgets);
  for (const engine::ShownWidget& s : widgets) shown.push_back({s.object->Path(), s.rect});
  if (const auto* map = w.FindObjectOfType<engine::Minimap>()) {
    shown.push_back({"minimap", map->ScreenRect(screen)});
  } else {
    ADD_FAILURE() << "no minimap";
  }

  // What a player of this level must see: the sticks and the everyday
  // buttons among them.
  EXPECT_GE(shown.size(), 20u);
  auto has = [&](const std::string& path) {
    for (const Shown& s : shown)
      if (s.path == path) return true;
    return false;
  };
  for (const char* path : {"Vitals HUD/Health", "Vitals HUD/Ammo", "Canvas/HUD/Instruction", "Canvas/HUD/Pause",
                           "minimap"}) {
    bool found = has(path);
    for (const Shown& s : shown) found = found || s.path.ends_with(std::string("/") + path);
    EXPECT_TRUE(found) << path;
  }
  if (c.level == 2) {
    EXPECT_TRUE(has("Canvas/HUD/Timer"));
  }
  EXPECT_EQ(has("Canvas/HUD/Debug/Objective Done"), c.debugView);
  EXPECT_EQ(has("Canvas/HUD/Debug/Switch To Player 2"), c.debugView);
  if (c.gameType == 2) {
    EXPECT_TRUE(has("Canvas/HUD/Wave Text"));
    EXPECT_TRUE(has("Canvas/HUD/Warmup Text"));
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const engine::Rect& r = shown[i].rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
        << shown[i].path << " leaves the screen";
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // A text's shadow sits under its text by design.
      if (shown[j].path == shown[i].path + " Shadow" || shown[i].path == shown[j].path + " Shadow") continue;
      EXPECT_FALSE(Overlap(r, shown[j].rect)) << shown[i].path << " and " << shown[j].path << " at " << r.x << " "
                                              << r.y << " " << r.width << " " << r.height << " / " << shown[j].rect.x
                                              << " " << shown[j].rect.y << " " << shown[j].rect.width << " "
                                              << shown[j].rect.height;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(LayoutCase{2, 0, 1280, 720, false}, LayoutCase{2, 0, 2340, 1080, false},
                                           LayoutCase{5, 2, 1280, 720, true}, LayoutCase{5, 2, 2340, 1080, true},
                                           LayoutCase{2, 0, 1280, 720, false, true},
                                           LayoutCase{2, 0, 2340, 1080, false, true},
                                           LayoutCase{5, 2, 1280, 720, true, true},
                                           LayoutCase{5, 2, 2340, 1080, true, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "At" + std::to_string(info.param.width) +
                                  "x" + std::to_string(info.param.height) + (info.param.moreOpen ? "WithMoreOpen" : "") +
                                  (info.param.debugView ? "WithDebugView" : "");
                         });

}  // namespace
