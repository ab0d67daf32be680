#pragma once
// The trace kinds of the mission scripts (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

// A parachute drop moment: phase (countdown with n, jump, button_shown, open,
// landed, crashed), object, position, gravity (the world's, y).
inline constexpr engine::trace::Kind Parachute{"parachute"};
// A helicopter moment: object, op (door, rope, shown with child, resumed, gone).
inline constexpr engine::trace::Kind Heli{"heli"};
// A step of the cut-scene: object, step.
inline constexpr engine::trace::Kind CutSceneStep{"cut_scene"};
// A back door started its animation: object.
inline constexpr engine::trace::Kind BackDoorOpened{"back_door"};

inline constexpr engine::trace::Kind kMissionsAll[] = {Parachute, Heli, CutSceneStep, BackDoorOpened};

}  // namespace game::kinds
