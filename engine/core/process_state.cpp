#include "engine/core/process_state.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// A function-local static is built on first use, so adding a reset does not depend on the
// initialisation order of globals.
std::vector<ProcessReset>& Resets() {
  static std::vector<ProcessReset> list;
  return list;
}
}  // namespace

void AddProcessReset(ProcessReset reset) {
  auto& list = Resets();
  if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

void ResetProcessState() {
  if (World::CurrentOrNull()) throw std::logic_error("process state reset while a world is alive");
  if (const size_t live = HandleTable::Instance().LiveCount())
    throw std::logic_error("process state reset with " + std::to_string(live) + " objects still alive");
  HandleTable::Instance().Renumber();
  Log::Clear();
  trace::Close();
  for (ProcessReset reset : Resets()) reset();
}

}  // namespace engine
