#pragma once
// The trace kinds of game flow and persistence (fields in the README's trace
// section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind GameEvent{"game_event"};    // a game event was raised
inline constexpr engine::trace::Kind LevelStart{"level_start"};  // a level began
inline constexpr engine::trace::Kind Objective{"objective"};     // an objective shown or done
inline constexpr engine::trace::Kind Timer{"timer"};             // the countdown showed a second
inline constexpr engine::trace::Kind LevelEnd{"level_end"};      // the end panel of a level showed
inline constexpr engine::trace::Kind Coins{"coins"};             // the coins changed
inline constexpr engine::trace::Kind Save{"save"};               // the save file was read, written or reset
inline constexpr engine::trace::Kind Analytics{"analytics"};     // a text went to the analytics hook
inline constexpr engine::trace::Kind Stock{"stock"};             // store goods were bought or taken into a level
inline constexpr engine::trace::Kind Music{"music"};             // the level's music loop changed

inline constexpr engine::trace::Kind kAll[] = {GameEvent, LevelStart, Objective, Timer, LevelEnd,
                                               Coins,     Save,       Analytics, Stock, Music};

}  // namespace game::kinds
