#include "engine/widgets/text.h"

#include "engine/core/reflect.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold);
}

std::string Text::CheckFields() const {
  if (fontSize < kMinFontSize || fontSize > kMaxFontSize)
    return "fontSize must be from " + std::to_string(kMinFontSize) + " to " + std::to_string(kMaxFontSize);
  return {};
}

}  // namespace engine
