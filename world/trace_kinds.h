#pragma once
// The trace kinds of the level objects (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind Explosion{"explosion"};   // object, position, cause, pooled
inline constexpr engine::trace::Kind BlastHit{"blast_hit"};    // object, target, layer, distance, damage
inline constexpr engine::trace::Kind Mine{"mine"};             // object, op
inline constexpr engine::trace::Kind Broken{"broken"};         // object, particles
inline constexpr engine::trace::Kind FallStart{"fall_start"};  // object
inline constexpr engine::trace::Kind Cleanup{"cleanup"};       // object, op (removed, recycled)

inline constexpr engine::trace::Kind kWorldAll[] = {Explosion, BlastHit, Mine, Broken, FallStart, Cleanup};

}  // namespace game::kinds
