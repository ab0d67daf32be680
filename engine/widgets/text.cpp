/*
 * Lists the label's reflected fields and checks the font size against the shared limits, both ends
 * allowed. A size of 0 returns "fontSize must be from 1 to 300", a good one an empty string.
 */
#include "engine/widgets/text.h"

#include "engine/core/reflect.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
  ZORN_FIELD(t, text);
  ZORN_FIELD(t, color);
  ZORN_FIELD(t, fontSize);
  ZORN_FIELD(t, alignment);
  ZORN_FIELD(t, bold);
}

std::string Text::CheckFields() const {
  if (fontSize < kMinFontSize || fontSize > kMaxFontSize)
    return "fontSize must be from " + std::to_string(kMinFontSize) + " to " + std::to_string(kMaxFontSize);
  return {};
}

}  // namespace engine
