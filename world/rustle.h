#pragma once
// What the bushes and fences share: who rustles them (the player's body and
// NPCs, layers 11 and 13) and the trace line of a rustle.
#include <memory>

namespace engine {
class Collider;
class Component;
struct AudioClip;
}  // namespace engine

namespace game {

bool RustlesThings(const engine::Collider& other);
void TraceRustle(const engine::Component& by, const std::shared_ptr<const engine::AudioClip>& clip);

}  // namespace game
