#pragma once
// The real "GamePlay" scene played headless by a run script, as the zorn
// executable does, in this process: each run's state starts fresh.
#include <string>

#include "app/runner.h"
#include "engine/core/process_state.h"
#include "framework_test.h"

namespace frameworktest {

class GameplayRun : public FrameworkTest {
 protected:
  // Scripts live in tests/fixtures/gameplay_runs/.
  app::RunOptions Options(int level, const std::string& script) const {
    app::RunOptions o;
    o.headless = true;
    o.scene = "GamePlay";
    o.level = level;
    o.dataDir = dataDir.string();
    o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
    o.script = std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/gameplay_runs/" + script;
    return o;
  }
  int Run(const app::RunOptions& o) {
    engine::ResetProcessState();
    return app::RunHeadless(o);
  }
  int Run(int level, const std::string& script) { return Run(Options(level, script)); }
};

}  // namespace frameworktest
