#pragma once
// The trace kinds of the front-end screens (fields in the README's trace
// section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind Screen{"screen"};                   // a screen opened
inline constexpr engine::trace::Kind ScreenPanel{"screen_panel"};        // a panel of a screen showed or went
inline constexpr engine::trace::Kind ScreenButton{"screen_button"};      // a button of a screen was pressed
inline constexpr engine::trace::Kind ScreenPurchase{"screen_purchase"};  // an entry was bought with coins
inline constexpr engine::trace::Kind ScreenUnlock{"screen_unlock"};      // levels, weapons or characters unlocked
inline constexpr engine::trace::Kind ScreenGift{"screen_gift"};          // the reward box drew its gift

inline constexpr engine::trace::Kind kFrontend[] = {Screen, ScreenPanel, ScreenButton, ScreenPurchase, ScreenUnlock,
                                                    ScreenGift};

}  // namespace game::kinds
