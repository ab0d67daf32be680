#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/closest_name.h"
#include "app/runner.h"

namespace app {

namespace {
// Writes a bound as a person would (1000000, 0.5), never as forty digits.
std::string Shown(double v) {
  // Ten significant digits keep 1000000 and 0.5 in plain form; values from 1e10 up switch to an
  // exponent. The longest result fits well within 32 characters.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A number from `lo` to `hi`; whole numbers only when `whole`. NaN, the
// infinities, numbers beyond the range and text are refused.
CLI::Validator NumberIn(double lo, double hi, bool whole) {
  const std::string range = Shown(lo) + " to " + Shown(hi);
  const std::string want = std::string(whole ? "a whole number" : "a number") + " from " + range;
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const char* s = text.c_str();
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(s, &end);
        const bool parsed = end != s && *end == '\0' && errno != ERANGE;
        if (!parsed || !std::isfinite(v) || v < lo || v > hi || (whole && v != std::floor(v)))
          return "expected " + want + ", got \"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
        return {};
      },
      (whole ? "INT in " : "NUMBER in ") + range, "");
}
// Says which words of the command line are no option of `cli`, each with the
// nearest option's name (or the list of options); false when none is.
bool ReportUnknownOptions(CLI::App& cli, int argc, const char* const* argv, std::ostream& err) {
  std::vector<std::string> names;
  for (const CLI::Option* opt : cli.get_options())
    for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
  bool any = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("--", 0) != 0 || word.size() == 2) continue;
    const std::string name = word.substr(0, word.find('='));
    if (cli.get_option_no_throw(name)) continue;
    any = true;
    err << "zorn: unknown option " << name;
    const std::string near = ClosestName(name, names);
    if (!near.empty()) {
      err << "; did you mean " << near << "?\n";
    } else {
      err << "; the options are:";
      for (const auto& n : names) err << ' ' << n;
      err << '\n';
    }
  }
  return any;
}
}  // namespace

int ParseCommandLine(int argc, const char* const* argv, RunOptions& o, std::ostream& out, std::ostream& err) {
  CLI::App cli{"zorn: a mission-based first-person shooter"};
  cli.add_flag("--headless", o.headless, "Run without a window, with a fixed frame delta, as fast as possible");
  cli.add_option("--scene", o.scene, "Scene to open (default: the first scene of the build order)");
  cli.add_option("--data-dir", o.dataDir, "Private data folder (default: the per-user data folder)");
  cli.add_option("--assets", o.assetsDir,
                 "Assets folder (default: the one next to where the executable was built or installed)");
  cli.add_option("--seed", o.seed, "Seed of the random generator")->capture_default_str();
  cli.add_option("--fps", o.fps, "Fixed frame rate of headless runs")
      ->capture_default_str()
      ->check(NumberIn(1, kMaxFps, false));
  auto* seconds = cli.add_option("--seconds", o.seconds, "Stop after this many seconds of unscaled time")
                      ->check(NumberIn(0, kMaxSeconds, false));
  auto* frames =
      cli.add_option("--frames", o.frames, "Stop after this many frames")->check(NumberIn(0, kMaxFrames, true));
  seconds->excludes(frames);
  cli.add_option("--script", o.script, "Run script: one action a line");
  cli.add_option("--record-script", o.recordScript,
                 "Write every input of the run to FILE as a run script (frame-exact times) that replays the run");
  cli.add_flag("--bot", o.bot, "A player bot plays through the input names, as a person would");
  cli.add_option("--platform", o.platform, "Platform name the game sees")->capture_default_str();
  cli.add_option("--set-pref", o.setPrefs, "Set a preference before the start, KEY=VALUE (repeatable)");
  cli.add_option("--level", o.level, "Start a gameplay scene at this level (from 1)")
      ->check(NumberIn(1, kMaxLevelOption, true));
  cli.add_option("--player", o.player, "Start with this player character (from 1)")
      ->check(NumberIn(1, kMaxPlayerOption, true));
  cli.add_option("--screen-width", o.screenWidth, "Screen width in pixels: the window's at its start, or what headless runs report")
      ->capture_default_str()
      ->check(NumberIn(1, 16384, true));
  cli.add_option("--screen-height", o.screenHeight, "Screen height in pixels: the window's at its start, or what headless runs report")
      ->capture_default_str()
      ->check(NumberIn(1, 16384, true));
  cli.add_option("--profile-ms", o.profileMs,
                 "Print every per-frame call slower than this many ms, and per-frame totals (negative: off)")
      ->check(NumberIn(-1, kMaxProfileMs, false));
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE (see --at), then quit");
  cli.add_option("--at", o.screenshotAt, "Seconds of unscaled time at which --screenshot is taken")
      ->capture_default_str()
      ->check(NumberIn(0, kMaxSeconds, false));
  cli.add_flag("--debug-view", o.debugView, "Start with the debug view and the HUD's debug buttons shown (F3 toggles them)");
  auto* trace = cli.add_option("--trace", o.trace, "Write the run trace to FILE, one JSON object a line (- for standard output)");
  cli.add_flag("--trace-input", o.traceInput, "Trace the input edges of named buttons and keys")->needs(trace);
  cli.add_option("--stop-on", o.stopOn, "End the run after the frame in which this trace kind is first written");
  auto* check = cli.add_subcommand("check-scenes", "Validate every scene and template, exit non-zero on errors");
  check->add_option("--assets", o.assetsDir, "Assets folder");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && ReportUnknownOptions(cli, argc, argv, err)) return kExitBadInput;
    const int rc = cli.exit(e, out, err);
    return rc == 0 ? 0 : kExitBadInput;
  }
  o.checkScenes = check->parsed();
  // A headless run has no window to take a picture of.
  if (o.headless && !o.screenshot.empty()) {
    err << "zorn: --screenshot needs a window and cannot be used with --headless\n";
    return kExitBadInput;
  }
  return -1;
}

}  // namespace app
