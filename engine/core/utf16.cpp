#include "engine/core/utf16.h"

namespace engine {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence at `i` (0 when it is not one) and its code point.
size_t SequenceAt(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}
}  // namespace

std::string_view Utf16Cursor::Next() {
  if (pendingHalf_) {
    pendingHalf_ = false;
    return pending_;
  }
  if (pos_ >= text_.size()) return {};
  char32_t cp = 0;
  const size_t n = SequenceAt(text_, pos_, cp);
  if (n == 0) {
    ++pos_;
    return kReplacement;
  }
  const std::string_view piece = text_.substr(pos_, n);
  pos_ += n;
  if (cp > 0xFFFF) {
    pendingHalf_ = true;
    pending_ = piece;
    return {};
  }
  return piece;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (Utf16Cursor c(utf8); !c.done(); c.Next()) ++units;
  return units;
}

}  // namespace engine
