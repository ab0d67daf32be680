#pragma once
// The trace kinds of the player character (fields in the README's trace
// section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind Landed{"landed"};      // the body landed: fall (m), damage
inline constexpr engine::trace::Kind Stance{"stance"};      // posture changed: stance (stand, crouch, prone)
inline constexpr engine::trace::Kind Sprint{"sprint"};      // sprint started or stopped: active, stamina
inline constexpr engine::trace::Kind Footstep{"footstep"};  // a footstep sounded: surface

inline constexpr engine::trace::Kind kPlayerAll[] = {Landed, Stance, Sprint, Footstep};

}  // namespace game::kinds
