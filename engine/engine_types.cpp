#include "engine/engine_types.h"

#include "engine/core/type_registry.h"
#include "engine/widgets/button.h"

namespace engine {
void RegisterEngineTypes() {
  // Each engine module adds its component types here.
  TypeOf<Button>();
}
}  // namespace engine
