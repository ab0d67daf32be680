// zorn: the game. Opens at the consent scene, in a window where a display is
// available and headless otherwise.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/runner.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  app::RunOptions o;
  CLI::App cli{"zorn: a mission-based first-person shooter"};
  cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame delta, as fast as possible");
  cli.add_option("--scene", o.scene, "Scene to open (default: the first scene of the build order)");
  cli.add_option("--data-dir", o.dataDir, "Private data folder (default: the per-user data folder)");
  cli.add_option("--assets", o.assetsDir, "Assets folder")->capture_default_str();
  cli.add_option("--seed", o.seed, "Seed of the random generator")->capture_default_str();
  cli.add_option("--fps", o.fps, "Fixed frame rate of headless runs")->capture_default_str()->check(CLI::Range(1.0, 10000.0));
  auto* seconds = cli.add_option("--seconds", o.seconds, "Stop after this many seconds of unscaled time")->check(CLI::NonNegativeNumber);
  auto* frames = cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  seconds->excludes(frames);
  cli.add_option("--script", o.script, "Run script: one action a line");
  cli.add_option("--platform", o.platform, "Platform name the game sees")->capture_default_str();
  cli.add_option("--set-pref", o.setPrefs, "Set a preference before the start, KEY=VALUE (repeatable)");
  cli.add_option("--level", o.level, "Start a gameplay scene at this level (from 1)")->check(CLI::PositiveNumber);
  cli.add_option("--player", o.player, "Start with this player character (from 1)")->check(CLI::PositiveNumber);
  cli.add_option("--screen-width", o.screenWidth, "Screen width headless runs report, pixels")
      ->capture_default_str()
      ->check(CLI::Range(1, 16384));
  cli.add_option("--screen-height", o.screenHeight, "Screen height headless runs report, pixels")
      ->capture_default_str()
      ->check(CLI::Range(1, 16384));
  cli.add_option("--profile-ms", o.profileMs, "Print every per-frame call slower than this many ms, and per-frame totals");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE (see --at), then quit");
  cli.add_option("--at", o.screenshotAt, "Seconds of unscaled time at which --screenshot is taken")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  cli.add_flag("--debug-view", o.debugView, "Start the window with the debug view shown (F1 toggles it)");
  auto* trace = cli.add_option("--trace", o.trace, "Write the run trace to FILE, one JSON object a line (- for standard output)");
  cli.add_flag("--trace-input", o.traceInput, "Trace the input edges of named buttons and keys")->needs(trace);
  cli.add_option("--stop-on", o.stopOn, "End the run after the frame in which this trace kind is first written");
  auto* check = cli.add_subcommand("check-scenes", "Validate every scene and template, exit non-zero on errors");
  check->add_option("--assets", o.assetsDir, "Assets folder");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int rc = cli.exit(e);
    return rc == 0 ? 0 : app::kExitBadInput;
  }

  try {
    if (check->parsed()) return app::CheckScenes(o);
    if (!o.headless) {
      const int rc = app::RunWindowed(o);
      if (rc >= 0) return rc;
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
