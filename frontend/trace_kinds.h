#pragma once
// The trace kinds of the front-end screens (fields in the README's trace
// section).
#include "engine/core/trace.h"

namespace game::kinds {

// A front-end screen did something worth following: `screen` names the
// screen ("store", "promotion", "tutorial"), `what` the act; other fields
// depend on the act.
inline constexpr engine::trace::Kind Screen{"screen"};

inline constexpr engine::trace::Kind kFrontendAll[] = {Screen};

}  // namespace game::kinds
