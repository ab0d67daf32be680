#include "engine/widgets/text.h"

#include "engine/core/reflect.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) { t.field("text", &Text::text).field("color", &Text::color); }

}  // namespace engine
