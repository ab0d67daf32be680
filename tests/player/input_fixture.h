#pragma once
// A player with the shipped input configuration, for the action record tests.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace zorn_test {

inline constexpr float kFrame = 1.0f / 60;

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
  }
  void TearDown() override {
    // Every name the record reads is defined by the shipped configuration.
    for (const engine::LogLine& l : engine::Log::Lines())
      EXPECT_NE(l.level, engine::LogLevel::Warning) << l.text;
    engine::Application::SetAssetsPath("assets");
  }
  // A player object with FPSPlayer and InputControl; Start runs on the next frame.
  static game::InputControl* MakePlayer(engine::World& w, bool withPlayer = true) {
    engine::GameObject* o = w.CreateObject("Player");
    if (withPlayer) o->AddComponent<game::FPSPlayer>();
    return o->AddComponent<game::InputControl>();
  }
};

}  // namespace zorn_test
