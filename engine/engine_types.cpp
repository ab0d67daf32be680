#include "engine/engine_types.h"

#include "engine/core/type_registry.h"
#include "engine/scene/scene_link.h"
#include "engine/widgets/button.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

namespace engine {
void RegisterEngineTypes() {
  // Each engine module adds its component types here.
  TypeOf<Button>();
  TypeOf<SceneLink>();
  TypeOf<TouchButton>();
  TypeOf<TouchJoystick>();
}
}  // namespace engine
