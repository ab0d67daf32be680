#pragma once
// The one way the game turns JSON text into values. Every file it reads
// (save, preferences, scenes, templates, build order, bindings, clips) comes
// through ParseJsonText, so each gets the same limits: a size limit, a
// nesting limit (deep values would overflow the stack of any recursive
// reader), numbers inside the double range, and errors that quote at most a
// short excerpt of the text.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  size_t maxBytes = size_t{16} << 20;
  int maxDepth = 128;  // arrays and objects inside one another
};

// On failure returns false with `error` saying what is wrong and where
// ("line 3, column 7: ..."); `out` is then left as it was.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits = {});
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                   const JsonLimits& limits = {});

// Short texts for error messages, never longer than about `maxChars`:
// a value written as JSON, cut with "..." when long (never recursive, so
// any depth is fine), and a piece of plain text in double quotes.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 60);
std::string JsonExcerpt(const nlohmann::ordered_json& value, size_t maxChars = 60);
std::string QuotedExcerpt(std::string_view text, size_t maxChars = 60);

// Whether text is well-formed UTF-8 (what a JSON file may hold).
bool IsUtf8(std::string_view text);

// Whether a number read as a double converts to float (or to a whole-number
// type) without leaving its range; converting one that does not is undefined.
inline bool FitsFloat(double d) { return d >= -3.4028234663852886e38 && d <= 3.4028234663852886e38; }
inline bool FitsInt(double d) { return d >= -2147483648.0 && d <= 2147483647.0; }
inline bool FitsInt64(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

}  // namespace engine
