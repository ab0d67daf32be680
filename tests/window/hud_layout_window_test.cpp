// The gameplay HUD in the real window, at a 1280 x 720 desktop window and at
// a 2340 x 1080 phone screen: what the window lays out (a script's `layout`
// request, in window pixels) has every shown element in a place of its own,
// with the countdown, the objective, the wave lines and the status texts up;
// and at the phone size the buttons a thumb needs are reached by real
// pointer presses through the X server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "game_window.h"

namespace {

using windowtest::GameWindow;
using windowtest::Line;

struct Element {
  std::string path;
  float x = 0, y = 0, width = 0, height = 0;  // window pixels from the top left
  int centreX() const { return static_cast<int>(x + width / 2); }
  int centreY() const { return static_cast<int>(y + height / 2); }
};

// The elements of the run's `request`th layout, once all its lines are in;
// empty when they never came.
std::vector<Element> LayoutOf(GameWindow& game, int request, double limitSeconds = 60) {
  const int last = game.WaitFor(
      0,
      [&](const Line& l) {
        return l.value("kind", "") == "layout" && l.value("request", 0) == request &&
               l.value("index", -1) == l.value("of", 0) - 1;
      },
      limitSeconds);
  std::vector<Element> out;
  if (last < 0) return out;
  for (const Line& l : windowtest::OfKind(game.Lines(), "layout"))
    if (l.value("request", 0) == request)
      out.push_back({l.value("path", ""), l.value("x", 0.0f), l.value("y", 0.0f), l.value("width", 0.0f),
                     l.value("height", 0.0f)});
  return out;
}

const Element* Find(const std::vector<Element>& shown, const std::string& tail) {
  for (const Element& e : shown)
    if (e.path == tail || e.path.ends_with("/" + tail)) return &e;
  return nullptr;
}

bool Overlap(const Element& a, const Element& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ExpectApart(const std::vector<Element>& shown, int width, int height) {
  for (size_t i = 0; i < shown.size(); ++i) {
    const Element& a = shown[i];
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height)
        << a.path << " leaves the window";
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Element& b = shown[j];
      // A text's shadow sits under its text by design.
      if (b.path == a.path + " Shadow" || a.path == b.path + " Shadow") continue;
      EXPECT_FALSE(Overlap(a, b)) << a.path << " (" << a.x << " " << a.y << " " << a.width << " " << a.height
                                  << ") and " << b.path << " (" << b.x << " " << b.y << " " << b.width << " "
                                  << b.height << ")";
    }
  }
}

// A press and release of the left button at a point of the window; the
// press is held until the game has seen its button `control` go down, when
// one is named.
void Tap(GameWindow& game, int x, int y, const std::string& control = "") {
  game.MoveTo(x, y);
  const size_t from = game.Lines().size();
  game.Button(1, true);
  if (!control.empty()) {
    EXPECT_GE(game.WaitFor(from,
                           [&](const Line& l) {
                             return l.value("kind", "") == "input" && l.value("name", "") == control &&
                                    l.value("edge", "") == "down";
                           }),
              0)
        << control << " did not go down under the pointer";
  }
  game.Button(1, false);
}

struct WindowCase {
  int level, gameType;
  int width, height;
  bool moreOpen;  // the group of rarer actions opened with a press on its button
};

class HudInWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(HudInWindow, NoTwoShownElementsOverlap) {
  const WindowCase& c = GetParam();
  // The mouse is a finger, as on the phone, so a press reaches the HUD's buttons.
  GameWindow game("GamePlay", "at 4 layout\nat 8 layout\n",
                  {"--level", std::to_string(c.level), "--set-pref", "Game Type=" + std::to_string(c.gameType),
                   "--platform", "Android", "--screen-width", std::to_string(c.width), "--screen-height",
                   std::to_string(c.height)});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  ASSERT_EQ(game.width(), c.width) << "the X screen is smaller than the window";
  ASSERT_EQ(game.height(), c.height) << "the X screen is smaller than the window";

  std::vector<Element> shown = LayoutOf(game, 1);
  ASSERT_FALSE(shown.empty()) << game.Log();
  if (c.moreOpen) {
    const Element* toggle = Find(shown, "More Toggle");
    ASSERT_TRUE(toggle);
    Tap(game, toggle->centreX(), toggle->centreY());
  }
  shown = LayoutOf(game, 2);
  ASSERT_FALSE(shown.empty()) << game.Log();

  EXPECT_GE(shown.size(), 20u);
  for (const char* path :
       {"Vitals HUD/Health", "Vitals HUD/Ammo", "Canvas/HUD/Instruction", "Canvas/HUD/Pause", "Minimap"})
    EXPECT_TRUE(Find(shown, path)) << path;
  if (c.level == 2) {
    EXPECT_TRUE(Find(shown, "Canvas/HUD/Timer"));
  }
  if (c.gameType == 2) {
    EXPECT_TRUE(Find(shown, "Canvas/HUD/Wave Text"));
    EXPECT_TRUE(Find(shown, "Canvas/HUD/Warmup Text"));
  }
  // The rarer actions show only once their group is opened.
  EXPECT_EQ(Find(shown, "More/Prone") != nullptr, c.moreOpen);
  ExpectApart(shown, c.width, c.height);
  game.Stop();
}

INSTANTIATE_TEST_SUITE_P(Screens, HudInWindow,
                         ::testing::Values(WindowCase{2, 0, 1280, 720, false}, WindowCase{2, 0, 2340, 1080, false},
                                           WindowCase{5, 2, 1280, 720, true}, WindowCase{5, 2, 2340, 1080, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "At" + std::to_string(info.param.width) +
                                  "x" + std::to_string(info.param.height) + (info.param.moreOpen ? "WithMoreOpen" : "");
                         });

TEST(HudInWindowAtPhoneSize, ThumbButtonsTakeRealPointerPresses) {
  // The mouse is a finger, as on the phone.
  GameWindow game("GamePlay", "at 3 layout\nat 9 layout\n",
                  {"--level", "2", "--platform", "Android", "--screen-width", "2340", "--screen-height", "1080"});
  std::string why;
  ASSERT_TRUE(game.Show(why)) << why;
  ASSERT_EQ(game.width(), 2340) << "the X screen is smaller than the window";
  const std::vector<Element> shown = LayoutOf(game, 1);
  ASSERT_FALSE(shown.empty()) << game.Log();

  // Each touch button by its object, and the game's button it presses.
  const std::pair<const char*, const char*> thumbs[] = {
      {"Jump", "Jump"}, {"Reload", "Reload"}, {"Next Weapon", "Select Next Weapon"}};
  for (const auto& [object, control] : thumbs) {
    const Element* e = Find(shown, object);
    ASSERT_TRUE(e) << object;
    Tap(game, e->centreX(), e->centreY(), control);
  }
  const Element* toggle = Find(shown, "More Toggle");
  ASSERT_TRUE(toggle);
  Tap(game, toggle->centreX(), toggle->centreY());
  const std::vector<Element> opened = LayoutOf(game, 2);
  const Element* light = Find(opened, "More/Toggle Flashlight");
  ASSERT_TRUE(light) << "the group of rarer actions did not open";
  Tap(game, light->centreX(), light->centreY(), "Toggle Flashlight");

  // The pause button stops the game's clock.
  const Element* pause = Find(opened, "Canvas/HUD/Pause");
  ASSERT_TRUE(pause);
  const size_t from = game.Lines().size();
  Tap(game, pause->centreX(), pause->centreY());
  EXPECT_GE(game.WaitFor(from, [](const Line& l) { return l.value("kind", "") == "time_scale" && l.value("new", 1.0) == 0; }),
            0)
      << game.Log();
  game.Stop();
}

}  // namespace
