#include "app/runner.h"

#include <cstdio>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/assets_location.h"
#include "app/bot_hands.h"
#include "bot/player_bot.h"
#include "app/closest_name.h"
#include "app/demo_components.h"
#include "app/layout_trace.h"
#include "app/registration.h"
#include "app/run_recorder.h"
#include "app/run_trace.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_settings.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/files.h"
#include "engine/services/prefs.h"
#include "engine/widgets/button.h"
#include "engine/widgets/button_overlaps.h"
#include "framework/launch_options.h"

namespace app {

using engine::Log;

namespace {
// Splits at the first equals sign, so "a=b=c" sets a to "b=c". The value's form picks the stored
// type: "5" becomes an int, "5.0" a float, and anything else, including an empty value, a string.
bool ApplyPref(const std::string& kv) {
  const size_t eq = kv.find('=');
  if (eq == std::string::npos || eq == 0) {
    Log::Error("--set-pref expects KEY=VALUE, got \"" + kv + "\"");
    return false;
  }
  const std::string key = kv.substr(0, eq), value = kv.substr(eq + 1);
  if (!engine::IsUtf8(kv)) {
    Log::Error("--set-pref " + engine::QuotedExcerpt(key) + ": the key and value must be UTF-8 text");
    return false;
  }
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would be
  // mistaken for a new one.
  errno = 0;
  const long l = std::strtol(value.c_str(), &end, 10);
  if (!value.empty() && end && *end == '\0') {
    // A whole number outside the int range, such as 3000000000, is refused here rather than
    // falling through to be stored as a float.
    if (errno == ERANGE || l < INT_MIN || l > INT_MAX) {
      Log::Error("--set-pref " + engine::QuotedExcerpt(key) + ": " + engine::QuotedExcerpt(value) +
                 " is beyond the whole-number range");
      return false;
    }
    engine::Prefs::SetInt(key, static_cast<int>(l));
    return true;
  }
  const double d = std::strtod(value.c_str(), &end);
  // Requiring the parse to reach the end keeps "5 apples" a string, and the finite check does the
  // same for "inf" and "nan".
  if (!value.empty() && end && *end == '\0' && std::isfinite(d)) {
    if (!engine::FitsFloat(d)) {
      Log::Error("--set-pref " + engine::QuotedExcerpt(key) + ": " + engine::QuotedExcerpt(value) +
                 " is beyond the number range");
      return false;
    }
    engine::Prefs::SetFloat(key, static_cast<float>(d));
    return true;
  }
  engine::Prefs::SetString(key, value);
  return true;
}
}  // namespace

bool ConfigureProcess(const RunOptions& o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string assets = o.assetsDir;
  if (assets.empty()) {
    std::string looked;
    assets = FindAssetsFolder(looked);
    if (assets.empty()) {
      Log::Error("No assets folder next to the executable (looked in " + looked + "); name one with --assets");
      return false;
    }
  } else if (!fs::is_directory(assets, ec)) {
    Log::Error("Assets folder \"" + assets + "\" does not exist");
    return false;
  }
  engine::Application::SetAssetsPath(assets);
  if (!o.dataDir.empty()) engine::Application::SetDataPath(o.dataDir);
  engine::Application::SetPlatform(o.platform);
  engine::Application::SetScreenSize(o.screenWidth, o.screenHeight);
  engine::Application::SetDebugView(o.debugView);
  // Phones have no pointer to lock.
  engine::Cursor::SetLockingAllowed(!engine::Application::IsAndroid());
  engine::Prefs::Reload();
  engine::Random::Seed(o.seed);
  app::RegisterTypes();
  RegisterDemoTypes();
  for (const auto& kv : o.setPrefs)
    if (!ApplyPref(kv)) return false;
  game::ApplyLaunchOptions(o.level, o.player);
  return true;
}

namespace {
void TraceAction(const ScriptAction& a);
}  // namespace

void ScriptPlayer::Dispatch(double unscaledTime) {
  if (fingerDown_) {
    fingerDown_ = false;
    Touch(fingerAt_, false);
  }
  // What the devices fed before this frame came first.
  if (recorder_) recorder_->TakeHeard(unscaledTime, [](const ScriptAction& a) { TraceAction(a); });
  while (next_ < script_.actions.size() && script_.actions[next_].time <= unscaledTime + 1e-9) {
    ScriptAction a = script_.actions[next_];
    a.time = unscaledTime;
    Apply(a);
    ++next_;
  }
  if (recorder_) recorder_->EndFrame();
}

namespace {
engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Application::screenWidth()), static_cast<float>(engine::Application::screenHeight())};
}

void TraceAction(const ScriptAction& a) {
  using engine::trace::Emit;
  const char* verb = ActionWord(a.kind);
  switch (a.kind) {
    case ActionKind::Axis:
    case ActionKind::Source:
    case ActionKind::Pad: Emit(kinds::Script, {{"line", a.line}, {"action", verb}, {"name", a.name}, {"value", a.value}}); break;
    case ActionKind::Key:
      Emit(kinds::Script, {{"line", a.line}, {"action", verb}, {"name", a.name}, {"edge", a.down ? "down" : "up"}});
      break;
    case ActionKind::Send: Emit(kinds::Script, {{"line", a.line}, {"action", verb}, {"name", a.name}, {"message", a.message}}); break;
    case ActionKind::Layout:
    case ActionKind::Quit: Emit(kinds::Script, {{"line", a.line}, {"action", verb}}); break;
    case ActionKind::Tap: break;  // traced with what it touched
    default: Emit(kinds::Script, {{"line", a.line}, {"action", verb}, {"name", a.name}}); break;
  }
}
}  // namespace

void ScriptPlayer::Touch(engine::Vector2 at, bool down) {
  if (touchSink_) touchSink_(at, down);
  else if (down) touch_.Down(world_, at, ScreenSize());
  else touch_.Up(at);
}

void ScriptPlayer::Apply(const ScriptAction& a) {
  if (recorder_) Run(recorder_->Note(a));
  else Run(a);
}

void ScriptPlayer::Run(const ScriptAction& a) {
  using engine::Input;
  TraceAction(a);
  const std::string where = "Script line " + std::to_string(a.line) + ": ";
  switch (a.kind) {
    case ActionKind::Press: Input::SetButton(a.name, true); break;
    case ActionKind::Release: Input::SetButton(a.name, false); break;
    case ActionKind::Axis: Input::SetAxis(a.name, a.value); break;
    case ActionKind::Key:
      // A key of the bindings' `keys` list by its name; any other key that the
      // bindings use is pressed as the keyboard presses it ("W" is Forward).
      if (!Input::hasBindings() || Input::IsKey(a.name)) Input::SetKey(a.name, a.down);
      else if (Input::IsSourceBound("key:" + a.name)) Input::SetSource("key:" + a.name, a.down ? 1.0f : 0.0f);
      else Log::Warning(where + "no key \"" + a.name + "\" in the bindings");
      break;
    case ActionKind::Pad:
      if (padSink_) padSink_(a.name, a.value);
      else Input::SetSource("pad:" + a.name, a.value);
      break;
    case ActionKind::Source: Input::SetSource(a.name, a.value); break;
    case ActionKind::Click: {
      engine::GameObject* o = world_.FindByPath(a.name);
      engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
      if (!b) Log::Warning(where + "no button at \"" + a.name + "\"");
      else if (!b->Click()) Log::Info(where + "button \"" + a.name + "\" is not clickable now");
      break;
    }
    case ActionKind::Tap: {
      if (fingerDown_) Touch(fingerAt_, false);  // two taps in one frame: the first lifts at once
      const engine::Vector2 screen = ScreenSize();
      const float scale = engine::CanvasUnitScale(world_, screen);
      fingerAt_ = {a.x * scale, a.y * scale};
      if (engine::trace::On())
        engine::trace::Emit(kinds::Script, {{"line", a.line},
                                            {"action", "tap"},
                                            {"name", a.name},
                                            {"hit", TouchedPath(world_, fingerAt_, screen)}});
      Touch(fingerAt_, true);
      fingerDown_ = true;
      break;
    }
    case ActionKind::Gui: engine::GuiPass::ClickByLabel(a.name, where); break;
    case ActionKind::Send: {
      engine::GameObject* o = world_.FindByPath(a.name);
      if (!o) {
        Log::Warning(where + "no object at \"" + a.name + "\"");
        ++unanswered_;
      } else if (o->Call(a.message, a.arg) == 0) {
        ++unanswered_;
      }
      break;
    }
    case ActionKind::Layout: TraceShownLayout(world_, ScreenSize(), ++layoutRequests_); break;
    case ActionKind::Quit: quit_ = true; break;
  }
}

namespace {
bool SceneExists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(
      engine::Application::assetsPath() / engine::SceneManager::ScenePath(name), ec);
}

// Every scene file of the assets folder, by name.
std::vector<std::string> SceneNames() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(engine::Application::assetsPath() / "scenes", ec))
    if (e.path().extension() == ".json" && e.path().stem() != "build_order") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

bool LoadStartScene(engine::World& world, const RunOptions& o) {
  auto& scenes = engine::SceneManager::Of(world);
  if (!scenes.LoadBuildOrder()) return false;
  std::string name = o.scene;
  if (name.empty()) {
    if (scenes.buildOrder().empty()) {
      Log::Error("The build order lists no scenes");
      return false;
    }
    name = scenes.buildOrder().front();
  }
  if (!SceneExists(name)) {
    const std::vector<std::string> all = SceneNames();
    const std::string near = ClosestName(name, all);
    std::string list;
    for (const auto& n : all) list += (list.empty() ? "" : ", ") + n;
    Log::Error("No scene \"" + name + "\"" + (near.empty() ? "; the" : "; did you mean \"" + near + "\"? The") +
               " scenes are: " + list);
    return false;
  }
  return scenes.LoadSceneNow(name);
}

namespace {
// No script path gives an empty script, which is a valid result; an empty optional means that
// loading failed.
std::optional<Script> LoadScript(const RunOptions& o) {
  if (o.script.empty()) return Script{};
  std::string why;
  auto script = LoadScriptFile(o.script, why);
  if (!script) Log::Error("Script error: " + why);
  return script;
}
}  // namespace

static std::string RecordingHeader(const RunOptions& o) {
  std::string h = "A recorded run: play it with --script, with the options it was recorded with:\n ";
  if (!o.scene.empty()) h += " --scene \"" + o.scene + "\"";
  if (o.level > 0) h += " --level " + std::to_string(o.level);
  if (o.player > 0) h += " --player " + std::to_string(o.player);
  h += " --seed " + std::to_string(o.seed);
  char fps[32];
  std::snprintf(fps, sizeof fps, " --fps %g", o.fps);
  h += fps;
  for (const auto& kv : o.setPrefs) h += " --set-pref \"" + kv + "\"";
  if (o.debugView) h += " --debug-view";  // the debug buttons a tap may reach
  return h;
}

bool OpenRecording(const RunOptions& o, RunRecorder& recorder) {
  if (o.recordScript.empty()) return true;
  const std::string problem = RecordPathProblem(o);
  if (!problem.empty()) {
    Log::Error("Cannot record the run to \"" + o.recordScript + "\": " + problem);
    return false;
  }
  std::string why;
  if (!recorder.Open(o.recordScript, RecordingHeader(o), why)) {
    Log::Error("Cannot record the run to \"" + o.recordScript + "\": " + why);
    return false;
  }
  return true;
}

void LogRunEnd(engine::World& world) {
  Log::Info("Run ended after " + std::to_string(world.time().frameCount) + " frames in scene \"" +
            engine::SceneManager::Of(world).activeSceneName() + "\"");
}

void PrintBotReport(const RunOptions& o, const bot::PlayerBot& bot) {
  std::FILE* out = o.trace == "-" ? stderr : stdout;
  std::fputs(bot.report().Text().c_str(), out);
  std::fflush(out);
}

bool LoadInputBindings() {
  // A bad file is logged by the loader, naming the file and the entry.
  return engine::Input::LoadDefaultBindings();
}

void FollowDebugKey() {
  if (engine::Input::GetButtonDown("Debug View"))
    engine::Application::SetDebugView(!engine::Application::debugView());
}

namespace {
int RunHeadlessBody(const RunOptions& o) {
  // The command line checks these; callers that fill the options themselves get the same guard.
  if (!(o.fps >= 1 && o.fps <= kMaxFps) || (o.seconds && !(*o.seconds >= 0 && *o.seconds <= kMaxSeconds)) ||
      (o.frames && (*o.frames < 0 || static_cast<double>(*o.frames) > kMaxFrames))) {
    Log::Error("The frame rate, seconds or frames of the run are out of range");
    return kExitBadInput;
  }
  auto script = LoadScript(o);
  if (!script) return kExitBadInput;
  if (!ConfigureProcess(o) || !LoadInputBindings()) return kExitBadInput;
  RunRecorder recorder;
  if (!OpenRecording(o, recorder)) return kExitBadInput;
  engine::World world;
  ScriptPlayer player(world, std::move(*script));
  if (recorder.open()) player.SetRecorder(&recorder);
  bot::PlayerBot playerBot;
  BotHands hands(player);
  world.AddFrameHook([&] {
    player.Dispatch(world.time().unscaledTime);
    if (o.bot) playerBot.Think(world, hands);
  });
  // Immediate-mode controls are laid out and answer scripted clicks; nothing is drawn.
  world.SetGuiPass([] { engine::GuiPass::Begin(); }, [] { engine::GuiPass::End(); });
  world.SetProfileThreshold(o.profileMs);
  if (!LoadStartScene(world, o)) return kExitBadInput;

  const float dt = static_cast<float>(1.0 / o.fps);
  const long maxFrames = o.frames ? *o.frames : o.seconds ? static_cast<long>(std::ceil(*o.seconds * o.fps - 1e-9)) : -1;
  for (long f = 0; maxFrames < 0 || f < maxFrames; ++f) {
    world.Frame(dt);
    FollowDebugKey();
    if (player.quitRequested() || engine::Application::quitRequested() || RunShouldStop()) break;
  }
  LogRunEnd(world);
  if (o.bot) PrintBotReport(o, playerBot);
  return world.faultCount() > 0 ? kExitFault : kExitOk;
}
}  // namespace

int RunHeadless(const RunOptions& o) {
  return GuardedRun(o, [&] { return RunHeadlessBody(o); });
}


namespace {
// A scene file's objects, then its settings that the scene code leaves to
// the systems reading them (the navigation mesh's).
bool CheckSceneFile(engine::SceneManager& scenes, const std::string& rel, bool isTemplate) {
  const std::string err = scenes.Validate(rel, isTemplate);
  if (!err.empty()) {
    Log::Error(err);
    return false;
  }
  if (isTemplate) return true;
  nlohmann::json doc;
  std::string error;
  if (!engine::LoadJsonAsset(rel, doc, error) || !doc.is_object() || !doc.contains("settings")) return true;
  const auto problems = engine::NavBuildSettings::Problems(doc["settings"], rel);
  for (const std::string& p : problems) Log::Error(p);
  return problems.empty();
}

// Buttons that cover each other on a screen the player could see: a warning,
// since only play decides which of them show.
void WarnOfButtonOverlaps(const std::string& scene) {
  engine::World world;
  // What the scene's own components say as it loads is not the check's to report.
  const bool echo = Log::echo();
  Log::SetEcho(false);
  const bool loaded = engine::SceneManager::Of(world).LoadSceneNow(scene);
  Log::SetEcho(echo);
  if (!loaded) return;
  for (const auto& o : engine::FindButtonOverlaps(world, {1920, 1080}))
    Log::Warning("check-scenes: scene \"" + scene + "\": buttons \"" + o.under + "\" and \"" + o.over +
                 "\" overlap and can show together; the later one covers the other");
}
}  // namespace

int CheckScenes(const RunOptions& o) {
  namespace fs = std::filesystem;
  if (!ConfigureProcess(o)) return kExitBadInput;
  engine::World world;
  int bad = 0;
  auto& scenes = engine::SceneManager::Of(world);
  if (!scenes.LoadBuildOrder()) return kExitBadInput;
  for (const auto& name : scenes.buildOrder()) {
    if (!CheckSceneFile(scenes, engine::SceneManager::ScenePath(name), false)) ++bad;
    else WarnOfButtonOverlaps(name);
  }
  // Every template, and any scene file that the build order does not list.
  std::vector<std::pair<std::string, bool>> extra;
  std::error_code ec;
  const fs::path root = engine::Application::assetsPath();
  for (const char* dir : {"templates", "scenes"}) {
    if (!fs::is_directory(root / dir, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / dir, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      const std::string rel = fs::relative(e.path(), root).generic_string();
      if (rel == "scenes/build_order.json") continue;
      const bool isTemplate = std::string(dir) == "templates";
      if (!isTemplate && scenes.BuildIndexOf(e.path().stem().string()) >= 0) continue;
      extra.emplace_back(rel, isTemplate);
    }
  }
  std::sort(extra.begin(), extra.end());
  for (const auto& [rel, isTemplate] : extra)
    if (!CheckSceneFile(scenes, rel, isTemplate)) ++bad;
  if (bad > 0) {
    Log::Error("check-scenes: " + std::to_string(bad) + " file(s) with errors");
    return kExitBadInput;
  }
  Log::Info("check-scenes: all scenes and templates are valid");
  return kExitOk;
}

}  // namespace app
