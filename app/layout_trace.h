#pragma once
// The screen's layout into the run trace, on a script's request (`layout`):
// one `layout` line for every element shown now (engine/widgets/
// shown_widgets.h) and the minimap's disc, in window pixels from the top
// left, so a test can see what a player sees at any window size.
#include "engine/math/types.h"

namespace engine {
class World;
}

namespace app {

// `request` numbers the requests of a run, from 1.
void TraceShownLayout(const engine::World& world, engine::Vector2 screen, int request);

}  // namespace app
