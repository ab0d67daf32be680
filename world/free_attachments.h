#pragma once
// What a level object leaves behind when it goes: the bullet holes riding on
// it go back to the pool and the arrows stuck in it fall free (they lie as
// pickups). Anything removing or hiding a level object calls this first.
namespace engine {
class GameObject;
}

namespace game {

// Returns the holes on `object` (or anything under it) to the pool and frees
// the arrows stuck in it; the number of pieces let go.
int FreeAttachments(const engine::GameObject& object);

}  // namespace game
