#pragma once
// Messages sent by operation name ("Die", "PickUpItem", ...). The optional
// argument is one of a few plain kinds; receivers are optional.
#include <string>
#include <variant>

#include "engine/core/handle.h"

namespace engine {

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

}  // namespace engine
