#include "engine/services/application.h"

#include <algorithm>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/core/asset_cache.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace fs = std::filesystem;

namespace {
struct AppState {
  fs::path assets = "assets";
  fs::path data;
  std::string platform = "Linux";
  bool windowed = false;
  int screenWidth = 1280, screenHeight = 720;
  bool quit = false;
  bool debugView = false;
  int sleepTimeout = Application::kSystemSleep;
};
AppState& State() {
  // Built on the first call, so it is ready even when a static initialiser elsewhere asks for it.
  static AppState s;
  return s;
}
}  // namespace

// Paths are compared as written, so going from "assets" to "./assets" also clears the cache.
void Application::SetAssetsPath(const fs::path& p) {
  // Assets loaded from another folder are not these.
  if (p != State().assets) AssetCache::Clear();
  State().assets = p;
}
const fs::path& Application::assetsPath() { return State().assets; }

fs::path Application::DefaultDataPath() {
  // A variable that is set but empty is treated as unset. The last fallback is relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "zorn";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "zorn";
  return fs::path(".zorn-data");
}

void Application::SetDataPath(const fs::path& p) { State().data = p; }

const fs::path& Application::dataPath() {
  AppState& s = State();
  if (s.data.empty()) s.data = DefaultDataPath();
  std::error_code ec;
  // The error_code form does not throw on failure, and the path is returned either way. It runs on
  // every call, so a folder removed meanwhile is made again.
  fs::create_directories(s.data, ec);
  return s.data;
}

const std::string& Application::platform() { return State().platform; }
void Application::SetPlatform(std::string name) { State().platform = std::move(name); }
bool Application::windowed() { return State().windowed; }
void Application::SetWindowed(bool w) { State().windowed = w; }

int Application::screenWidth() { return State().screenWidth; }
int Application::screenHeight() { return State().screenHeight; }
void Application::SetScreenSize(int width, int height) {
  State().screenWidth = std::max(1, width);
  State().screenHeight = std::max(1, height);
}
int Application::sleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }
void Application::Quit() {
  Log::Info("Application quit");
  State().quit = true;
}
bool Application::quitRequested() { return State().quit; }
bool Application::debugView() { return State().debugView; }
void Application::SetDebugView(bool shown) { State().debugView = shown; }
void Application::ClearQuit() { State().quit = false; }

void Application::Reset() {
  AppState& s = State();
  const AppState fresh;
  s.platform = fresh.platform;
  s.windowed = fresh.windowed;
  s.screenWidth = fresh.screenWidth;
  s.screenHeight = fresh.screenHeight;
  s.quit = fresh.quit;
  s.debugView = fresh.debugView;
  s.sleepTimeout = fresh.sleepTimeout;
}

bool Application::IsSafeWebAddress(std::string_view url) {
  const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!http || url.size() > 2048) return false;
  // With unsigned char, bytes above 0x7f compare as large values, not negative ones, so non-ASCII
  // text must arrive percent-encoded.
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsSafeWebAddress(url)) {
    Log::Warning("Refused to open address \"" + std::string(url) + "\": only http and https addresses are opened");
    return false;
  }
  Log::Info("Open URL: " + std::string(url));
  // Without a window, logging the address is the whole job and counts as success.
  if (!windowed()) return true;
  // A string_view need not end in a null character, which argv entries require, hence the copy.
  std::string arg(url);
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start the desktop's opener for " + arg);
    return false;
  }
  // Reap it without blocking the frame for long: xdg-open hands off and exits.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace engine
