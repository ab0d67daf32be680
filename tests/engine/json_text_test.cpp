// The one JSON reading path: limits, number ranges, positions and short
// excerpts in its errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

using namespace engine;
using Json = nlohmann::json;

namespace {
// Text goes through ParseJsonText with its size and depth limits, and the tests compare complete
// error messages, including line and column. The remaining tests cover the helpers that shorten
// values for messages and check UTF-8 and number ranges. Nested builds a value wrapped in the
// given number of arrays, for probing the depth limit. Columns count from 1, so an expected
// position can be worked out from the text of its case.
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}
}  // namespace

TEST(JsonText, HostileTextIsRefusedWithWhereAndWhy) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // In the first row the object is level 1 and its brackets start at column 10, so the 128th
  // bracket opens level 129, at column 137. Number errors point at the number's first character,
  // as with column 12 for 1e400. Long excerpts keep 40 characters: a 1 and 39 zeros, or a quote
  // and 39 x's. The 1 MB string has 7 characters before its 1048576 x's, so the text ends one
  // short of column 1048584.
  const Case cases[] = {
      {"nesting past the limit", "{\"Guns\": " + Nested(70000) + "}",
       "values nest deeper than 128 levels at line 1, column 137"},
      {"a number beyond the double range", "{\n  \"Level\": 1e400\n}",
       "a number beyond the double range at line 2, column 12: \"1e400\""},
      {"a long number beyond the range", "[1" + std::string(100000, '0') + "]",
       "a number beyond the double range at line 1, column 2: \"1" + std::string(39, '0') + "...\""},
      {"cut short", "{\"a\": [1, 2", "not valid JSON at line 1, column 12: syntax error while parsing array - "
                                     "unexpected end of input; expected ']'"},
      {"an unclosed 1 MB string", "{\"a\": \"" + std::string(1 << 20, 'x'),
       "not valid JSON at line 1, column 1048584: syntax error while parsing value - invalid string: missing "
       "closing quote; last read: \"\\\"" + std::string(39, 'x') + "...\""},
      {"bytes that are not UTF-8", "[\"\xff\"]",
       "not valid JSON at line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 "
       "byte; last read: \"\\\"\xff\""},
  };
  for (const Case& c : cases) {
    // The marker value shows that a refused text leaves the caller's output as it was, with no
    // half-read result.
    Json out = "untouched";
    std::string error;
    EXPECT_FALSE(ParseJsonText(c.text, out, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
  }
}

TEST(JsonText, LimitsAreExactAndTextWithinThemReads) {
  JsonLimits limits;
  limits.maxBytes = 64;
  limits.maxDepth = 3;
  Json out;
  std::string error;
  // This text sits exactly on the depth limit: one object and two arrays make 3 levels. The
  // leading byte order mark is skipped, and 1.5e308 is still within the double range.
  EXPECT_TRUE(ParseJsonText("\xEF\xBB\xBF" "{\"a\": [[1.5e308, -0, \"\\u00e9\"]]}", out, error, limits)) << error;
  EXPECT_EQ(out["a"][0][2], "\xc3\xa9");
  // One more array makes a fourth level, and its bracket stands at column 9.
  EXPECT_FALSE(ParseJsonText("{\"a\": [[[1]]]}", out, error, limits));
  EXPECT_EQ(error, "values nest deeper than 3 levels at line 1, column 9");
  // Spaces before a 1 are valid JSON, so the size of 66 bytes is the only ground for refusal.
  EXPECT_FALSE(ParseJsonText(std::string(65, ' ') + "1", out, error, limits));
  EXPECT_EQ(error, "too large: 66 bytes, at most 64");
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(ParseJsonText("[\"[[[[[[\\\"[[[[\"]", out, error, limits)) << error;
  nlohmann::ordered_json ordered;
  EXPECT_TRUE(ParseJsonText("{\"b\": 1, \"a\": 2}", ordered, error));
  // The ordered type keeps the keys as written, so "b" comes first; a plain Json would sort "a" to
  // the front.
  EXPECT_EQ(ordered.begin().key(), "b");
}

TEST(JsonText, ExcerptsStayShortWhateverTheValue) {
  // 100,000 levels deep: built without the parser (and never copied, since
  // copies recurse), written without recursion.
  Json deep = 1;
  for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep)});
  struct Case {
    const char* what;
    Json value;
    size_t limit;
    std::string excerpt;
  };
  // The limit applies to the content, with the quotes and dots added on top. In the last row each
  // letter takes two bytes: two letters use 4 of the 5 allowed, and the third is dropped whole,
  // since half of it would be broken UTF-8.
  const Case cases[] = {
      {"a number", 40, 20, "40"},
      {"a short list", Json::parse(R"([1, "a", {"b": null}])"), 40, R"([1, "a", {"b": null}])"},
      {"a long string", std::string(50000, 'y'), 20, "\"" + std::string(20, 'y') + "...\""},
      {"quotes inside", "say \"hi\"", 20, R"("say \"hi\"")"},
      {"no split letters", "\xc3\xa9\xc3\xa9\xc3\xa9", 5, "\"\xc3\xa9\xc3\xa9...\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonExcerpt(c.value, c.limit), c.excerpt) << c.what;
  // The cut comes after 20 opening brackets, and no closing ones are added.
  EXPECT_EQ(JsonExcerpt(deep, 20), std::string(20, '[') + "...");
  // The line break becomes a space, so the excerpt stays on one line of a message.
  EXPECT_EQ(QuotedExcerpt("line\nbreak"), "\"line break\"");
}

TEST(JsonText, Utf8CheckAndNumberRanges) {
  struct Case {
    std::string text;
    bool utf8;
  };
  // The refused rows are a byte that UTF-8 does not use, sequences cut short ("\xc3" and
  // "\xe2\x82"), an overlong form, a surrogate and a code point above U+10FFFF.
  for (const Case& c : {Case{"plain", true}, Case{"\xc3\xa9t\xc3\xa9", true}, Case{"\xf0\x9f\x8e\xae", true},
                        Case{"\xff", false}, Case{"\xc3", false}, Case{"\xc0\xaf", false},
                        Case{"\xed\xa0\x80", false}, Case{"\xf4\x90\x80\x80", false}, Case{"\xe2\x82", false}})
    EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
  // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not.
  EXPECT_TRUE(FitsFloat(3.4e38));
  EXPECT_FALSE(FitsFloat(3.5e38));
  EXPECT_FALSE(FitsFloat(std::nan("")));
  // The int range is lopsided: -2147483648 is its lowest value, while the same number without the
  // sign is one too many.
  EXPECT_TRUE(FitsInt(-2147483648.0));
  EXPECT_FALSE(FitsInt(2147483648.0));
}
