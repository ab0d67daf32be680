// The crosshair in a real window: over the armoury's ammunition box it shows
// the box's own pickup icon (orange rounds), away from any pickup the plain
// white aiming dot.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "support/trace.h"

namespace {

struct IconCase {
  const char* name;
  const char* station;
  bool icon;
};

class PickupIcon : public ::testing::TestWithParam<IconCase> {};

// Counts the pixels near the middle of the picture that are the icon's
// orange and the dot's white.
struct Centre {
  int orange = 0, white = 0;
};

Centre Look(const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
  Centre c;
  if (!data) return c;
  for (int y = h / 2 - 30; y < h / 2 + 30; ++y)
    for (int x = w / 2 - 30; x < w / 2 + 30; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      c.orange += p[0] > 190 && p[1] > 110 && p[1] < 175 && p[2] < 90;
      c.white += p[0] > 215 && p[1] > 215 && p[2] > 215;
    }
  stbi_image_free(data);
  return c;
}

TEST_P(PickupIcon, TheCrosshairShowsTheAmmunitionIconOnlyOverTheBox) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display: run it under xvfb-run";
  const std::string base = testsupport::UniqueTempPath("pickup-icon");
  const std::string shot = base + ".png", script = base + ".txt", data = base + "-data";
  std::filesystem::create_directories(std::filesystem::path(script).parent_path());
  std::ofstream(script) << "at 2.5 send Stations StartAt \"" << GetParam().station << "\"\n";
  app::RunOptions o;
  o.scene = "Armoury";
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = data;
  o.script = script;
  o.screenshot = shot;
  o.screenshotAt = 3.5;
  ASSERT_EQ(app::RunWindowed(o), app::kExitOk);
  const Centre c = Look(shot);
  if (GetParam().icon) {
    EXPECT_GT(c.orange, 40);
  } else {
    EXPECT_EQ(c.orange, 0);
    EXPECT_GT(c.white, 10);
  }
  std::filesystem::remove(shot);
  std::filesystem::remove(script);
  std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Window, PickupIcon,
                         ::testing::Values(IconCase{"OverTheAmmoBox", "At Rifle Ammo", true},
                                           IconCase{"OverNothing", "At Arrow Board", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
