#pragma once
// Plays a run script into a world through the game's own script player,
// from a frame hook as the runner does, and checks at the end that every
// `send` reached a receiver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/runner.h"
#include "app/script.h"
#include "engine/core/world.h"

namespace zorn_test {

class ScriptDriver {
 public:
  ScriptDriver(engine::World& w, const std::string& text) {
    std::string error;
    auto parsed = app::ParseScript(text, "test.script", error);
    EXPECT_TRUE(parsed) << error;
    player_ = std::make_unique<app::ScriptPlayer>(w, parsed ? std::move(*parsed) : app::Script{});
    w.AddFrameHook([this, &w] { player_->Dispatch(w.time().unscaledTime); });
  }
  ~ScriptDriver() { EXPECT_EQ(player_->unanswered(), 0) << "a send found no object or no receiver"; }

 private:
  std::unique_ptr<app::ScriptPlayer> player_;
};

}  // namespace zorn_test
