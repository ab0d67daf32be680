#pragma once
// Runs the game: headless (fixed frame delta, as fast as the machine allows)
// or in a window. Returns the process exit status: 0 normal end, 2 bad
// arguments or files, 3 when game logic raised an uncaught fault.
#include <functional>

#include "app/options.h"
#include "app/script.h"
#include "app/script_touch.h"

namespace bot {
class PlayerBot;
}

namespace app {
class RunRecorder;
}

namespace engine {
class World;
}

namespace app {

enum ExitCode { kExitOk = 0, kExitBadInput = 2, kExitFault = 3 };

// Sets up process-wide services from the options (assets, data folder,
// platform, seed, preferences) and registers every component type.
// Returns false (with the error logged) for bad options.
bool ConfigureProcess(const RunOptions& options);

// Opens the run's recording when the options ask for one (nothing to do
// otherwise); false with the error logged for a path it may not write.
bool OpenRecording(const RunOptions& options, RunRecorder& recorder);

// Says how many frames the run had and where it ended.
void LogRunEnd(engine::World& world);

// A bot's run: what its play came to, a few lines for a person, on standard
// output (standard error while the trace goes to standard output). Not in
// the log, so a recording's replay traces the same.
void PrintBotReport(const RunOptions& options, const bot::PlayerBot& bot);

// Loads the input configuration of the assets folder; false with the error logged.
bool LoadInputBindings();

// The debug key ("Debug View", F3): each press shows or hides the debug view.
// Call once a frame, after the frame ran.
void FollowDebugKey();

// Applies the actions of a script as their time comes.
class ScriptPlayer {
 public:
  ScriptPlayer(engine::World& world, Script script) : world_(world), script_(std::move(script)) {}
  // Runs every action whose time has come; call once per frame.
  void Dispatch(double unscaledTime);
  bool quitRequested() const { return quit_; }
  bool finished() const { return next_ >= script_.actions.size(); }
  // Sends whose object was missing or where no component answered.
  int unanswered() const { return unanswered_; }
  // Where `pad` lines go: the window's virtual pad. Without one they feed
  // the input kit's pad sources directly.
  void SetPadSink(std::function<void(const std::string& control, float value)> sink) { padSink_ = std::move(sink); }
  // Where `tap` lines go: the window's pointer, at a screen point (y up).
  // Without one they touch the screen's widgets directly.
  void SetTouchSink(std::function<void(engine::Vector2 at, bool down)> sink) { touchSink_ = std::move(sink); }
  // Writes every action applied, and the devices' feeds, into a recording.
  void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }
  // Applies an action now (the bot's), as a script line would be.
  void Apply(const ScriptAction& a);

 private:
  void Run(const ScriptAction& a);
  void Touch(engine::Vector2 at, bool down);
  engine::World& world_;
  Script script_;
  size_t next_ = 0;
  int unanswered_ = 0;
  int layoutRequests_ = 0;
  bool quit_ = false;
  std::function<void(const std::string&, float)> padSink_;
  std::function<void(engine::Vector2, bool)> touchSink_;
  ScriptTouch touch_;
  RunRecorder* recorder_ = nullptr;
  // A tap lifts its finger in the next frame, as a quick touch does.
  bool fingerDown_ = false;
  engine::Vector2 fingerAt_{0, 0};
};

int RunHeadless(const RunOptions& options);
int CheckScenes(const RunOptions& options);
// Opens the window; returns kNoWindow or kNoWindowSaid when no display can
// be used (the caller then runs headless).
int RunWindowed(const RunOptions& options);
// RunWindowed's answers when there is no window: no display at all, or a
// window that could not be opened (already said in the log).
constexpr int kNoWindow = -1;
constexpr int kNoWindowSaid = -2;

// Loads the starting scene of a run; false with the error logged.
bool LoadStartScene(engine::World& world, const RunOptions& options);

}  // namespace app
