#include "engine/engine_types.h"

namespace engine {
void RegisterEngineTypes() {
  // Each engine module adds its component types here.
}
}  // namespace engine
