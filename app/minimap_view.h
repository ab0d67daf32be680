#pragma once
// The scene's minimap, drawn over the screen in its corner with Dear ImGui:
// a disc with the player at the centre and a dot per marker in its colour.
namespace engine {
class World;
}

namespace app {

void DrawMinimap(engine::World& world);

}  // namespace app
