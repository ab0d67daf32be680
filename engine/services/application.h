#pragma once
// Process-wide application services: where assets and the private data
// folder are, the platform name, quitting and opening web addresses.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  static void SetAssetsPath(const std::filesystem::path& p);
  static const std::filesystem::path& assetsPath();
  // The private data folder: set by --data-dir, else $XDG_DATA_HOME/zorn or
  // ~/.local/share/zorn. Created on first use.
  static void SetDataPath(const std::filesystem::path& p);
  static const std::filesystem::path& dataPath();
  static std::filesystem::path DefaultDataPath();

  // "Linux" unless overridden (tests play "Android").
  static const std::string& platform();
  static void SetPlatform(std::string name);
  static bool IsAndroid() { return platform() == "Android"; }
  // Whether a keyboard is the platform's input (a phone has none).
  static bool hasKeyboard() { return !IsAndroid(); }

  static bool windowed();
  static void SetWindowed(bool w);

  // The screen in pixels: the window's drawable size while windowed, else
  // a setting (1280 x 720 unless changed). Sizes below 1 are taken as 1.
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

  // How long the screen stays lit without a touch, in seconds: kNeverSleep
  // keeps it on, kSystemSleep (the default) follows the device's setting.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleep = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int seconds);

  // Whether the window shows its debug view (never headless); the
  // debug-only widgets follow it.
  static bool debugView();
  static void SetDebugView(bool shown);

  static void Quit();
  static bool quitRequested();
  static void ClearQuit();

  // Back to a new process's settings: not windowed, the desktop platform,
  // 1280 x 720, no quit asked for, the debug view off, the device's sleep.
  // The assets and data folders stay: whoever starts a run names them.
  static void Reset();

  // Logs the address; in the windowed game, hands an http(s) address to the
  // desktop's opener (no shell involved). Anything else is refused.
  static bool OpenURL(std::string_view url);
  static bool IsSafeWebAddress(std::string_view url);
};

}  // namespace engine
