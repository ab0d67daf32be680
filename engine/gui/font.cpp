/*
 * Accepts or refuses a font name by its characters and length, then wraps it in a shared Font
 * without opening a font file.
 */
#include "engine/gui/font.h"

#include <cctype>

namespace engine {

std::shared_ptr<const Font> AssetTraits<Font>::Load(const std::string& name, std::string& why) {
  bool plain = !name.empty() && name.size() <= 64;
  // Characters are unsigned because std::isalnum is undefined for negative values.
  for (unsigned char c : name) plain = plain && (std::isalnum(c) || c == '-' || c == '_' || c == ' ');
  if (!plain) {
    why = "a font is named by its face (letters, digits, '-', '_', spaces), like \"DejaVuSans-Bold\"";
    return nullptr;
  }
  return std::make_shared<Font>(Font{name});
}

}  // namespace engine
