#include "app/run_trace.h"

#include <signal.h>

#include <exception>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/trace_kinds.h"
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
volatile sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int sig) { g_stopSignal = sig; }

// The handlers for the length of a run; a second signal while the run is
// stuck in a frame takes the default action.
class StopSignals {
 public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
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
  return f(kinds::Script);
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

int StopSignal() { return g_stopSignal; }

bool RunShouldStop() { return g_stopSignal != 0 || engine::trace::StopRequested(); }

int GuardedRun(const RunOptions& o, const std::function<int()>& body) {
  using engine::Log;
  TraceClose closeOnExit;
  if (!o.trace.empty()) {
    std::string why;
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
