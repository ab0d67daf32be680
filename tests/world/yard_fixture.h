#pragma once
// The shipped blast yard with its player rig, played by a run script in this
// process (sends and input as a player's or a bot's), with the run trace kept
// in a temporary file.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/scene/scene_manager.h"
#include "player/input_fixture.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"
#include "support/trace_reader.h"

namespace zorn_test {

class BlastYard : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    ASSERT_TRUE(runTrace.Open("yard-trace"));
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("BlastYard"));
  }
  void TearDown() override {
    driver.reset();
    InputFixture::TearDown();
  }
  // Plays for `seconds`, calling `each` after every frame; the first call
  // gives the run's script (times from the start of the run).
  void Play(const std::string& script, float seconds, const std::function<void()>& each = {}) {
    if (!driver) driver = std::make_unique<ScriptDriver>(w, script);
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
      w.Frame(kFrame);
      if (each) each();
    }
  }
  engine::GameObject* Find(const char* path) { return w.Find(path); }
  template <class T>
  T* Get(const char* path) {
    engine::GameObject* o = w.Find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::vector<nlohmann::json> Lines(const char* kind) const;
  // The lines of `kind` whose `field` is `value`.
  std::vector<nlohmann::json> LinesFor(const char* kind, const char* field, const std::string& value) const;
  // The times of the explosions of `object`.
  std::vector<double> ExplosionTimes(const std::string& object) const;
  // The hit points an NPC lost, from its damage lines.
  float DamageTo(const std::string& npcPath) const;

  engine::World w;
  testsupport::RunTraceFile runTrace;
  std::unique_ptr<ScriptDriver> driver;
};

// One frame's time, and the slack of "the frame at or after".
inline constexpr double kOneFrame = 1.0 / 60 + 1e-3;

}  // namespace zorn_test
