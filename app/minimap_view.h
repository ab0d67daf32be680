#pragma once
// The scene's minimap, drawn over the 3D view in its corner with Dear ImGui:
// a disc with the player at the centre and a dot per marker in its colour.
// It goes under the canvases (drawn before them, on the same layer), so a
// fade or a panel covers it.
namespace engine {
class World;
}

namespace app {

void DrawMinimap(engine::World& world);

}  // namespace app
