/*
 * Parses JSON text under size and nesting limits, and makes the short excerpts used in error
 * messages. Parse feeds the library's event parser through LimitedReader, which passes events on
 * to the library's own value builder and records the first fault. Only after a failure is the text
 * scanned again to turn a byte offset into a line and column. The templates serve both the sorted
 * and the ordered JSON type, and the public overloads just pick one.
 */
#include "engine/core/json_text.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

// Line and column (from 1) of the byte at `pos`.
std::string Position(std::string_view text, size_t pos) {
  pos = std::min(pos, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < pos; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(pos - lineStart + 1);
}

// Where the nesting first goes past `maxDepth` (strings skipped).
size_t TooDeepAt(std::string_view text, int maxDepth) {
  // The parser's start events carry no position, so the offending bracket has to be found by
  // scanning again. With maxDepth 2, "[[[" gives 2, the offset of the third bracket.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skip the escaped character, or the quote in \" would seem to end the string and brackets
      // after it would be counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// Builds the value as the library's own reader does, but stops at the
// nesting limit and keeps the position and cause of a fault instead of
// throwing.
template <class J>
class LimitedReader {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  // The false tells the library's builder not to throw on errors, so faults come back as a false
  // result.
  LimitedReader(J& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  bool key(string_t& v) { return dom_.key(v); }
  // The depth is tested before the builder sees the container; returning false makes the parser
  // stop at once.
  bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t pos, const std::string& lastToken, const nlohmann::detail::exception& ex) {
    // The library counts the bytes read so far, so the last byte read is at pos - 1.
    errorAt = pos == 0 ? 0 : pos - 1;
    // 406 is the library's id for a number out of range. For the token "1e999" with pos 5, errorAt
    // becomes 5 - 5 = 0, the first digit.
    if (ex.id == 406) {
      // At the start of the number rather than past its end.
      if (pos >= lastToken.size()) errorAt = pos - lastToken.size();
      kind = "a number beyond the double range";
      cause = QuotedExcerpt(lastToken, 40);
    } else {
      // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while
      // parsing value - invalid literal; last read: 'TOKEN'": keep the middle, quote the token short.
      std::string what = ex.what();
      // Each edit applies only where its marker is found, so a message worded otherwise is kept as
      // it is, up to the 300-byte cut below.
      if (const size_t c = what.find("column "); c != std::string::npos)
        if (const size_t colon = what.find(": ", c); colon != std::string::npos) what.erase(0, colon + 2);
      if (const size_t lr = what.find("; last read: '"); lr != std::string::npos)
        what.erase(lr).append("; last read: ").append(QuotedExcerpt(lastToken, 40));
      cause = what.substr(0, 300);
    }
    return false;
  }

  bool tooDeep = false;
  size_t errorAt = 0;
  std::string kind = "not valid JSON";
  std::string cause;

 private:
  bool Deeper() {
    // Counts the container being opened, so with a limit of 128 the 128th level passes and the
    // 129th stops the parse.
    if (++depth_ <= maxDepth_) return true;
    tooDeep = true;
    return false;
  }
  nlohmann::detail::json_sax_dom_parser<J> dom_;
  int maxDepth_;
  int depth_ = 0;
};

template <class J>
bool Parse(std::string_view text, J& out, std::string& error, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    error = "too large: " + std::to_string(text.size()) + " bytes, at most " + std::to_string(limits.maxBytes);
    return false;
  }
  // Parsed into a local and moved out only on success, which is what leaves the caller's value
  // untouched after a failure.
  J value;
  LimitedReader<J> reader(value, limits.maxDepth);
  bool ok = false;
  try {
    ok = J::sax_parse(text.begin(), text.end(), &reader);
  } catch (const nlohmann::detail::exception& e) {
    // The reader reports faults itself; anything else still ends here.
    reader.cause = QuotedExcerpt(e.what(), 200);
  }
  if (ok) {
    out = std::move(value);
    return true;
  }
  // Stopping at the depth limit raises no parse_error, so the reader's position and cause are
  // unset and the place comes from TooDeepAt instead.
  if (reader.tooDeep) {
    error = "values nest deeper than " + std::to_string(limits.maxDepth) + " levels at " +
            Position(text, TooDeepAt(text, limits.maxDepth));
  } else {
    error = reader.kind + " at " + Position(text, reader.errorAt) + (reader.cause.empty() ? "" : ": " + reader.cause);
  }
  return false;
}

// At most `maxChars` bytes, never splitting a UTF-8 sequence.
size_t CutPoint(std::string_view text, size_t maxChars) {
  // If the first byte left out is a continuation byte, the cut backs up to the start of that
  // character: "aé" is 61 C3 A9, so a limit of 2 lands on A9 and keeps only "a".
  size_t n = std::min(text.size(), maxChars);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

void AppendCut(std::string& out, std::string_view text, size_t maxChars) {
  const size_t n = CutPoint(text, maxChars);
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    // Control characters turn into spaces so that an excerpt stays on one line. The limit counts
    // source bytes, so added backslashes can make the result longer.
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (static_cast<unsigned char>(c) < 0x20) out += ' ';
    else out += c;
  }
  if (n < text.size()) out += "...";
}

template <class J>
void AppendScalar(const J& v, std::string& out, size_t maxChars) {
  if (v.is_string()) out += QuotedExcerpt(v.template get_ref<const std::string&>(), maxChars);
  else if (v.is_binary()) out += "binary data";
  else out += v.dump();  // numbers, true/false, null: always short
}

template <class J>
std::string Excerpt(const J& root, size_t maxChars) {
  std::string out;
  if (!root.is_structured()) {
    AppendScalar(root, out, maxChars);
    return out;
  }
  // One frame per open container, holding the next child to write; this stack takes the place of
  // recursion.
  struct Frame {
    const J* node;
    typename J::const_iterator it;
  };
  std::vector<Frame> stack;
  auto open = [&](const J& v) {
    out += v.is_object() ? '{' : '[';
    stack.push_back({&v, v.cbegin()});
  };
  open(root);
  // Stops as soon as the text passes the limit, so a huge value costs little more than its
  // excerpt.
  while (!stack.empty() && out.size() <= maxChars) {
    Frame& f = stack.back();
    if (f.it == f.node->cend()) {
      out += f.node->is_object() ? '}' : ']';
      stack.pop_back();
      continue;
    }
    if (f.it != f.node->cbegin()) out += ", ";
    if (f.node->is_object()) out += QuotedExcerpt(f.it.key(), maxChars) + ": ";
    const J& v = *f.it;
    // Advance before open(), whose push_back may move the frames and leave f dangling; v refers
    // into the JSON value and stays valid.
    ++f.it;
    if (v.is_structured()) open(v);
    else AppendScalar(v, out, maxChars);
  }
  // Frames left over mean the value was not finished. With maxChars 4, [1, 2] stops at "[1, 2", is
  // cut to "[1, " and ends as "[1, ...".
  if (!stack.empty() || out.size() > maxChars) {
    out.resize(CutPoint(out, maxChars));
    out += "...";
  }
  return out;
}

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits) {
  return Parse(text, out, error, limits);
}
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& error, const JsonLimits& limits) {
  return Parse(text, out, error, limits);
}

std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars) { return Excerpt(value, maxChars); }
std::string JsonExcerpt(const nlohmann::ordered_json& value, size_t maxChars) { return Excerpt(value, maxChars); }

std::string QuotedExcerpt(std::string_view text, size_t maxChars) {
  std::string out = "\"";
  AppendCut(out, text, maxChars);
  out += '"';
  return out;
}

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    unsigned cp = 0;
    // n is the number of continuation bytes to follow and cp the payload bits of the lead byte.
    // C0, C1 and F5 to FF are refused here, as no well-formed sequence starts with them.
    if (c < 0x80) n = 0, cp = c;
    else if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
    else return false;
    for (size_t k = 1; k <= n; ++k) {
      // The text ends in the middle of a sequence.
      if (i + k >= text.size()) return false;
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts with cp 3, and (3 << 6) | 0x29 gives
      // 0xE9, "é".
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

}  // namespace engine
