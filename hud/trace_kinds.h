#pragma once
// The trace kinds of the HUD (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind HudText{"hud_text"};  // a status text redrew: label (path), text
inline constexpr engine::trace::Kind Help{"help"};         // the help prompt moved on: state
inline constexpr engine::trace::Kind KitMenu{"kit_menu"};  // the kit menu did something: op, value

inline constexpr engine::trace::Kind kHudAll[] = {HudText, Help, KitMenu};

}  // namespace game::kinds
