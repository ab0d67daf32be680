#pragma once
// The mission weapon's button: the tenth child of the weapon inventory
// panel. Locked, its image is off and it takes no presses.
namespace engine {
class GameObject;
}

namespace game {

// The index of the mission weapon's button among the panel's children.
inline constexpr unsigned kMissionButtonChild = 9;

// Unlocks (or locks) the button; nothing happens when the panel or the
// button is missing.
void SetMissionButton(engine::GameObject* panel, bool unlocked);

}  // namespace game
