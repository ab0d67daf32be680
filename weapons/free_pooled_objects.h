#pragma once
// Before a level object goes (a pickup taken, a body cleared away), what the
// pool lent to it is given back: bullet holes riding on it return to the
// pool, and arrows stuck in it (riding along, or made its children) are let
// go to fall and be picked up.
namespace engine {
class GameObject;
}

namespace game {

// Arrows in `body` or below it fall out, to be picked up.
void FreeArrows(engine::GameObject& body);
// The holes on `obj` (or below it) go back to the pool, then FreeArrows.
void FreePooledObjects(engine::GameObject& obj);

}  // namespace game
