#pragma once
// The trace kinds of the weapons (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

// The aim pose or its field of view changed: sights (bool), fov (target), weapon.
inline constexpr engine::trace::Kind Aim{"aim"};

inline constexpr engine::trace::Kind kWeaponsAll[] = {Aim};

}  // namespace game::kinds
