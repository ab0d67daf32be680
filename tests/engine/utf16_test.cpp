// Walking text by 16-bit units (the typing effect).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf16.h"

using namespace engine;

namespace {

// One row of the table. The number of pieces doubles as the expected 16-bit length, so a unit that
// brings nothing still needs its empty string here.
struct UnitCase {
  const char* what;
  std::string text;
  std::vector<std::string> pieces;  // what each unit brings, in order
};

class Utf16Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Utf16Units, BringWholeCharactersAndCountLikeSixteenBitText) {
  const UnitCase& c = GetParam();
  std::vector<std::string> got;
  std::string typed;
  // Each Next() consumes one 16-bit unit, which may yield an empty piece. The loop must therefore
  // end on done() and not on an empty result.
  for (Utf16Cursor cur(c.text); !cur.done();) {
    const std::string_view piece = cur.Next();
    // Next() returns a view, so the bytes are copied into an owned string for the comparison after
    // the loop.
    got.emplace_back(piece);
    typed += piece;
  }
  EXPECT_EQ(got, c.pieces) << c.what;
  EXPECT_EQ(Utf16Length(c.text), c.pieces.size()) << c.what;
  // Typed out in full, valid text comes back as it was.
  std::string joined;
  for (const auto& p : c.pieces) joined += p;
  EXPECT_EQ(typed, joined) << c.what;
}

// In the stray byte row the literal is split before "b" because a hex escape swallows every hex
// digit that follows it, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf16Units,
    ::testing::Values(UnitCase{"empty", "", {}},
                      UnitCase{"plain letters and a line break", "Go\n!", {"G", "o", "\n", "!"}},
                      UnitCase{"two- and three-byte characters are one unit each", "\xC3\xA9\xE2\x82\xAC",
                               {"\xC3\xA9", "\xE2\x82\xAC"}},
                      UnitCase{"a character past U+FFFF is two units, whole on the second",
                               "a\xF0\x9F\x98\x80z", {"a", "", "\xF0\x9F\x98\x80", "z"}},
                      UnitCase{"a stray byte is one replacement character", "a\xFF" "b",
                               {"a", "\xEF\xBF\xBD", "b"}},
                      UnitCase{"a cut-off sequence is replaced byte by byte", "\xE2\x82",
                               {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
                      UnitCase{"an encoded surrogate is not a character", "\xED\xA0\x80",
                               {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
                      UnitCase{"an overlong form is not a character", "\xC0\xAF",
                               {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}}));

}  // namespace
