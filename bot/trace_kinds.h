#pragma once
// The trace kinds of the player bot (fields in the README's trace section).
#include "engine/core/trace.h"

namespace bot::kinds {

inline constexpr engine::trace::Kind BotCover{"bot_cover"};  // the hurt bot took cover or came out of it

}  // namespace bot::kinds
