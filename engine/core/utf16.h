#pragma once
// Walking UTF-8 text in 16-bit units, for effects that count characters the
// way 16-bit strings do (typing text out one unit at a time). A character
// beyond U+FFFF is two units; to keep the text valid UTF-8, its first unit
// brings nothing and its second brings the whole character. A byte that
// does not start a valid sequence is one unit and brings U+FFFD.
#include <cstddef>
#include <string_view>

namespace engine {

class Utf16Cursor {
 public:
  explicit Utf16Cursor(std::string_view utf8) : text_(utf8) {}
  bool done() const { return pos_ >= text_.size() && !pendingHalf_; }
  // The UTF-8 text that the next unit completes (empty for the first half
  // of a pair); call only while not done.
  std::string_view Next();

 private:
  std::string_view text_;
  size_t pos_ = 0;
  bool pendingHalf_ = false;
  std::string_view pending_;
};

// The number of 16-bit units of `utf8`.
size_t Utf16Length(std::string_view utf8);

}  // namespace engine
