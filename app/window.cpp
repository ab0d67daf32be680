#include "app/runner.h"

namespace app {
// The windowed game comes with the renderer; until then there is no window.
int RunWindowed(const RunOptions&) { return -1; }
}  // namespace app
