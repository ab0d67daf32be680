#include "app/run_trace.h"

#include <signal.h>
#include <unistd.h>

#include <exception>
#include <filesystem>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/trace_kinds.h"
#include "engine/services/application.h"
#include "engine/services/files.h"
#include "engine/services/prefs.h"
#include "framework/zorn_save_load.h"
#include "ai/trace_kinds.h"
#include "framework/trace_kinds.h"
#include "frontend/trace_kinds.h"
#include "hud/trace_kinds.h"
#include "missions/trace_kinds.h"
#include "player/trace_kinds.h"
#include "weapons/trace_kinds.h"
#include "world/trace_kinds.h"

namespace app {

namespace {
// A type that a signal handler may write; volatile makes the polling code read it afresh.
volatile sig_atomic_t g_stopSignal = 0;

// The first signal asks the run to end after its frame; a second one, while
// the run is still in a frame that does not end, ends it at once, with the
// trace's whole lines written out (only async-signal-safe calls here).
void OnStopSignal(int sig) {
  if (g_stopSignal != 0) {
    engine::trace::WriteOutFromSignal();
    _exit(128 + sig);
  }
  g_stopSignal = sig;
}

// The handlers for the length of a run.
class StopSignals {
 public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, &previousInt_);
    sigaction(SIGTERM, &sa, &previousTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction previousInt_ = {}, previousTerm_ = {};
};

struct TraceClose {
  ~TraceClose() { engine::trace::Close(); }
};

template <class F>
bool AnyKind(F&& f) {
  for (const auto& k : engine::kinds::kAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kAiAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kPlayerAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kHudAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kWeaponsAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kWorldAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kMissionsAll)
    if (f(k)) return true;
  for (const auto& k : game::kinds::kFrontend)
    if (f(k)) return true;
  return f(kinds::Script) || f(kinds::Layout);
}
}  // namespace

bool IsTraceKind(std::string_view name) {
  return AnyKind([&](const engine::trace::Kind& k) { return name == k.name; });
}

std::string TraceKindNames() {
  std::string names;
  AnyKind([&](const engine::trace::Kind& k) {
    if (!names.empty()) names += ", ";
    names += k.name;
    return false;
  });
  return names;
}

namespace {
namespace fs = std::filesystem;

// The same file: the same inode when both exist, else the same path once
// links and "." and ".." are resolved.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

std::string TracePathClash(const RunOptions& o) {
  if (o.trace.empty() || o.trace == "-") return {};
  const std::string shown = "Trace file \"" + o.trace + "\" ";
  if (!o.script.empty() && SameFile(o.trace, o.script)) return shown + "is the run's script: writing it would empty it";
  if (engine::IsInFolder(o.trace, o.assetsDir)) return shown + "is in the assets folder, which the run reads";
  const fs::path data = o.dataDir.empty() ? engine::Application::dataPath() : fs::path(o.dataDir);
  for (const char* name : {game::Zorn_SaveLoad::kFileName, engine::Prefs::kFileName})
    if (SameFile(o.trace, data / name))
      return shown + "is the data folder's \"" + name + "\", which the run reads and writes";
  return {};
}

int StopSignal() { return g_stopSignal; }

bool RunShouldStop() { return g_stopSignal != 0 || engine::trace::StopRequested(); }

int GuardedRun(const RunOptions& o, const std::function<int()>& body) {
  using engine::Log;
  TraceClose closeOnExit;
  if (!o.trace.empty()) {
    std::string why = TracePathClash(o);
    if (!why.empty()) {
      Log::Error(why);
      return kExitBadInput;
    }
    if (!engine::trace::Open(o.trace, &why)) {
      Log::Error(why);
      return kExitBadInput;
    }
    engine::trace::SetInputEdges(o.traceInput);
  }
  if (!o.stopOn.empty()) {
    if (!IsTraceKind(o.stopOn)) {
      Log::Error("--stop-on: \"" + o.stopOn + "\" is not a trace kind (kinds: " + TraceKindNames() + ")");
      return kExitBadInput;
    }
    engine::trace::StopOn(o.stopOn);
  }
  StopSignals signals;
  int rc = kExitOk;
  try {
    rc = body();
  } catch (const std::exception& e) {
    Log::Error(std::string("Uncaught fault: ") + e.what());
    return kExitFault;
  }
  if (const int sig = StopSignal()) {
    Log::Info(std::string("Run stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    return 128 + sig;
  }
  return rc;
}

}  // namespace app
