#pragma once
// The player in play, as the weapons find it: through the main camera's
// link to its player object.
namespace engine {
class GameObject;
}

namespace game {

// The player object of the main camera's rig, or null.
engine::GameObject* MainPlayerObject();

}  // namespace game
