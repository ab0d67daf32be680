// zorn: the game. Opens at the consent scene, in a window where a display is
// available and headless otherwise.
#include <cstdlib>
#include <iostream>

#include "app/command_line.h"
#include "app/runner.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  app::RunOptions o;
  if (const int rc = app::ParseCommandLine(argc, argv, o, std::cout, std::cerr); rc >= 0) return rc;

  try {
    if (o.checkScenes) return app::CheckScenes(o);
    if (!o.headless) {
      const int rc = app::RunWindowed(o);
      if (rc >= 0) return rc;
      if (!o.screenshot.empty()) {
        engine::Log::Error("--screenshot needs a window, and none could be opened");
        return app::kExitBadInput;
      }
      // Without a display and without a limit, show the game working for a
      // while rather than run unseen for ever (--headless runs unlimited).
      if (!o.frames && !o.seconds && o.script.empty()) {
        o.seconds = 10;
        if (rc == app::kNoWindow) engine::Log::Info("No display available: running headless for 10 seconds");
      } else if (rc == app::kNoWindow) {
        engine::Log::Info("No display available: running headless");
      }
    }
    return app::RunHeadless(o);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Uncaught fault: ") + e.what());
    return app::kExitFault;
  }
}
