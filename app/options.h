#pragma once
// Command-line options of the `zorn` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Ranges of the numeric options.
inline constexpr double kMaxFps = 10000;
inline constexpr double kMaxSeconds = 1e7;      // about 115 days
inline constexpr double kMaxFrames = 1e10;
inline constexpr double kMaxLevelOption = 1000;
inline constexpr double kMaxPlayerOption = 100;
inline constexpr double kMaxProfileMs = 1e6;

struct RunOptions {
  bool headless = false;
  std::string scene;         // empty: the first scene of the build order (the consent scene)
  std::string dataDir;       // empty: the per-user data folder
  std::string assetsDir;     // empty: the one next to the executable (see assets_location.h)
  uint64_t seed = 0;
  double fps = 60;           // fixed frame rate of headless runs
  std::optional<double> seconds;
  std::optional<long> frames;
  std::string script;
  std::string recordScript;  // write every input of the run to this file as a run script
  bool bot = false;          // the player bot plays
  std::string platform = "Linux";
  std::vector<std::string> setPrefs;  // KEY=VALUE
  int level = 0;             // 0: leave as is
  int player = 0;
  double profileMs = -1;     // print per-frame calls slower than this
  int screenWidth = 1280;    // the window's size at its start; the screen size headless runs report
  int screenHeight = 720;
  std::string trace;         // run trace file ("-": standard output); empty: none
  bool traceInput = false;   // the trace records input edges of named buttons
  std::string stopOn;        // end the run after the frame that first traces this kind
  bool checkScenes = false;
  std::string screenshot;    // windowed: write a PNG of the window at `screenshotAt` seconds, then quit
  double screenshotAt = 1;
  bool debugView = false;    // start with the debug view shown and the debug buttons on the HUD (F3 toggles it)
};

}  // namespace app
