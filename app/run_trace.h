#pragma once
// The run's trace (--trace, --trace-input), its stop condition (--stop-on)
// and the signals that end a run cleanly (SIGINT, SIGTERM): the first ends
// the run at the end of the current frame, a second one at once (mid-frame),
// each with the trace written out.
#include <functional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "engine/core/trace.h"

namespace app {

namespace kinds {
inline constexpr engine::trace::Kind Script{"script"};  // a run script action ran
inline constexpr engine::trace::Kind Layout{"layout"};  // one shown element of a `layout` request
}

// Whether some part of the game writes trace lines of kind `name`.
bool IsTraceKind(std::string_view name);
// Every kind name, comma-separated.
std::string TraceKindNames();

// The signal that asked the run to end (SIGINT, SIGTERM), or 0.
int StopSignal();
// The run ends after this frame: the watched kind was written or a signal came.
bool RunShouldStop();

// Why the trace cannot go where the options say: a path the run also reads
// (the script, anything in the assets folder, the save and preference files
// of the data folder), which opening the trace would empty. Empty when it can.
std::string TracePathClash(const RunOptions& options);

// Opens the trace the options ask for, installs the signal handlers, runs
// `body` and closes the trace on every way out. A bad or clashing trace path or kind is
// logged and gives kExitBadInput before `body` runs; an exception escaping
// `body` is logged as an uncaught fault (kExitFault); a run ended by a
// signal gives 128 + its number.
int GuardedRun(const RunOptions& options, const std::function<int()>& body);

}  // namespace app
