/*
 * Hands unscaled frame time to the input kit, so time scale leaves axis smoothing alone.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"

namespace engine {

void InputSystem::BeginFrame() { Input::BeginFrame(world_.time().unscaledDeltaTime); }

}  // namespace engine
