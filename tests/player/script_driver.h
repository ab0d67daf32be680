#pragma once
// Plays a run script's input and send actions into a world, from a frame
// hook, the way the game's runner does: an action runs before the first
// frame whose unscaled time reaches its time.
#include <gtest/gtest.h>

#include <string>

#include "app/script.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace zorn_test {

class ScriptDriver {
 public:
  ScriptDriver(engine::World& w, const std::string& text) : world_(w) {
    std::string error;
    auto parsed = app::ParseScript(text, "test.script", error);
    EXPECT_TRUE(parsed) << error;
    if (parsed) script_ = std::move(*parsed);
    w.AddFrameHook([this] { Run(); });
  }

 private:
  void Run() {
    const double now = world_.time().unscaledTime + 1e-9;
    while (next_ < script_.actions.size() && script_.actions[next_].time <= now) Apply(script_.actions[next_++]);
  }
  void Apply(const app::ScriptAction& a) {
    using engine::Input;
    switch (a.kind) {
      case app::ActionKind::Press: Input::SetButton(a.name, true); break;
      case app::ActionKind::Release: Input::SetButton(a.name, false); break;
      case app::ActionKind::Axis: Input::SetAxis(a.name, a.value); break;
      case app::ActionKind::Key: Input::SetKey(a.name, a.down); break;
      case app::ActionKind::Send: {
        engine::GameObject* o = world_.FindByPath(a.name);
        ASSERT_NE(o, nullptr) << a.name;
        EXPECT_GT(o->SendMessage(a.message, a.arg), 0) << a.message;
        break;
      }
      case app::ActionKind::Quit: break;
      default: ADD_FAILURE() << "not used here";
    }
  }
  engine::World& world_;
  app::Script script_;
  size_t next_ = 0;
};

}  // namespace zorn_test
