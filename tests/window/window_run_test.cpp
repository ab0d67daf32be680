// The game in a real window (run under a display: CI uses xvfb-run with
// Mesa's software renderer). The GamePlay scene renders without a GL error
// and its picture shows the sky at the top and the ground at the bottom.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/log.h"
#include "support/log_text.h"
#include "support/trace.h"

namespace {

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& file) { data_ = stbi_load(file.c_str(), &w_, &h_, &n_, 3); }
  ~Picture() { stbi_image_free(data_); }
  bool loaded() const { return data_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Rows from the top.
  Pixel At(int x, int y) const {
    const unsigned char* p = data_ + (static_cast<size_t>(y) * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0, n_ = 0;
};


TEST(WindowRun, GamePlayRendersTheSkyAboveAndTheGroundBelow) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display: run it under xvfb-run";
  const std::string shot = testsupport::UniqueTempPath("gameplay") + ".png";
  const std::string data = testsupport::UniqueTempPath("data");
  app::RunOptions o;
  o.scene = "GamePlay";
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = data;
  o.screenshot = shot;
  // After the level's opening fade from black (0.8 s, then 1.5 s).
  o.screenshotAt = 2.5;
  engine::Log::Clear();
  ASSERT_EQ(app::RunWindowed(o), app::kExitOk);
  EXPECT_EQ(testsupport::LogMentions("OpenGL error"), 0u);
  EXPECT_EQ(testsupport::LogMentions("No 3D view"), 0u);

  Picture p(shot);
  ASSERT_TRUE(p.loaded()) << shot;
  // Level 1's own sky colour is (0.5, 0.68, 0.92): blue high up, paler toward
  // the horizon, where it meets the level's fog...
  for (int x : {p.width() / 4, p.width() / 2, p.width() * 3 / 4}) {
    const Pixel top = p.At(x, 4);
    EXPECT_NEAR(top.r, 128, 6) << "x " << x;
    EXPECT_NEAR(top.g, 173, 6);
    EXPECT_NEAR(top.b, 235, 6);
  }
  // Beside the briefing card, just over the horizon.
  const Pixel low = p.At(p.width() * 6 / 7, p.height() / 2 - 20);
  EXPECT_GT(low.r, 128 + 8) << "the sky pales toward the horizon";
  EXPECT_GT(low.b, low.r) << "and stays blue";
  // ...and the ground below, nothing like the sky (in the sun or in a shadow;
  // the weapon in hand fills the lower right), with grass among it.
  for (int x : {p.width() / 8, p.width() / 4, p.width() / 2}) {
    const Pixel bottom = p.At(x, p.height() - 4);
    const int fromSky = std::abs(bottom.r - 128) + std::abs(bottom.g - 173) + std::abs(bottom.b - 235);
    EXPECT_GT(fromSky, 120) << "x " << x;
  }
  int green = 0, samples = 0;
  for (int y = p.height() / 2 + 40; y < p.height(); y += 7)
    for (int x = 0; x < p.width(); x += 11, ++samples) {
      const Pixel q = p.At(x, y);
      green += q.g > q.r + 15 && q.g > q.b + 15;
    }
  EXPECT_GT(green * 33, samples) << green << " of " << samples << " samples below the horizon are grass";
  std::filesystem::remove(shot);
  std::filesystem::remove_all(data);
}

}  // namespace
