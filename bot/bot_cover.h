#pragma once
// Where the hurt bot hides: a spot on the navigation mesh near it that the
// eye of the one shooting at it cannot see (a wall, a house corner, a crate
// between), the nearest of a ring of tries round its feet.
#include "engine/math/types.h"

namespace engine {
class World;
}

namespace bot {

// The nearest hidden spot within `reach` metres of `feet` from `threat`'s
// eye; false when no try of the ring is hidden.
bool FindCover(engine::World& world, const engine::Vector3& feet, const engine::Vector3& threat, float reach,
               engine::Vector3& spot);

}  // namespace bot
