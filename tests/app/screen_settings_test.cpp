// The runner's screen and cursor settings: the size headless runs report,
// and no cursor locking on phones.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/input/cursor.h"
#include "engine/services/application.h"
#include "support/trace.h"

// ConfigureProcess puts the options into static engine state, so each case is read back before the
// next one overwrites it.
TEST(RunnerSettings, ScreenSizeAndCursorLockingFollowTheOptions) {
  struct Case {
    std::string platform;
    int width, height;
    bool lockingAllowed;
  };
  // The cases differ in size as well as in platform, so values left over from the first cannot
  // pass for the second.
  const Case cases[] = {{"Linux", 1280, 720, true}, {"Android", 800, 480, false}};
  for (const Case& c : cases) {
    app::RunOptions o;
    o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
    o.dataDir = testsupport::UniqueTempPath("zorn-screen-settings");
    o.platform = c.platform;
    o.screenWidth = c.width;
    o.screenHeight = c.height;
    ASSERT_TRUE(app::ConfigureProcess(o));
    EXPECT_EQ(engine::Application::screenWidth(), c.width);
    EXPECT_EQ(engine::Application::screenHeight(), c.height);
    EXPECT_EQ(engine::Cursor::lockingAllowed(), c.lockingAllowed) << c.platform;
  }
  // Puts the static settings back, or later tests in this process would run as a phone with an 800
  // by 480 screen.
  engine::Application::SetScreenSize(1280, 720);
  engine::Cursor::Reset();
  engine::Application::SetPlatform("Linux");
  engine::Application::SetAssetsPath("assets");
}
