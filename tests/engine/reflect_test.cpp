// Field codecs: every kind of field reads from scene JSON and writes back the
// same JSON, whatever the width and signedness of the C++ type; bad values
// fail with the field named.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codecs.h"

namespace {

using engine::Json;

// Has no EnumNames, so its JSON form is the plain number. Big needs all eight unsigned bits: read
// as a signed byte, 200 would turn into -56.
enum class Small : uint8_t { Zero, One, Big = 200 };
enum class Named : int16_t { North, East, South, West };
}  // namespace

// A specialization of an engine template cannot be declared inside the unnamed namespace, which is
// why that namespace closes above and opens again below. It has to come before the first use of
// the names for Named.
template <>
struct engine::EnumNames<Named> {
  // Looked up by enumerator value, so the order must follow the enum: "South" is at index 2, the
  // value of Named::South.
  static constexpr const char* names[] = {"North", "East", "South", "West"};
};

namespace {

struct Inner {
  int count = 0;
  std::string label;
  static void Reflect(engine::StructBuilder<Inner>& s) {
    ZORN_FIELD(s, count);
    ZORN_FIELD(s, label);
  }
};

struct Everything {
  bool flag = false;
  int8_t tiny = 0;
  uint8_t byte = 0;
  uint16_t word = 0;
  int64_t wide = 0;
  unsigned int count = 0;
  float ratio = 0;
  double precise = 0;
  Small small = Small::Zero;
  Named heading = Named::North;
  engine::Vector3 position;
  engine::Color tint;
  // std::vector<bool> packs its elements and gives no bool& to them, so it cannot be filled
  // through element pointers the way scores can.
  std::vector<bool> owned;
  std::vector<int> scores;
  std::vector<Inner> inners;
  Inner inner;
  static void Reflect(engine::StructBuilder<Everything>& s) {
    ZORN_FIELD(s, flag);
    ZORN_FIELD(s, tiny);
    ZORN_FIELD(s, byte);
    ZORN_FIELD(s, word);
    ZORN_FIELD(s, wide);
    ZORN_FIELD(s, count);
    ZORN_FIELD(s, ratio);
    ZORN_FIELD(s, precise);
    ZORN_FIELD(s, small);
    // The JSON key differs from the member's name here; reading, writing and error messages all go
    // by "direction".
    s.field("direction", &Everything::heading);
    ZORN_FIELD(s, position);
    ZORN_FIELD(s, tint);
    ZORN_FIELD(s, owned);
    ZORN_FIELD(s, scores);
    ZORN_FIELD(s, inners);
    ZORN_FIELD(s, inner);
  }
};

// The result comes back even when reading fails, so callers check ctx.failed before relying on it.
Everything Read(const Json& j, engine::ReadCtx& ctx) {
  Everything e;
  engine::ReadRecord(engine::StructInfoOf<Everything>(), &e, j, ctx);
  return e;
}

TEST(FieldCodecs, EveryKindReadsAndWritesBackTheSameJson) {
  // Several numbers fit only the right width and sign: 250 is too big for int8_t, 65000 for
  // int16_t, 4000000000 for a 32-bit int, and -5000000000 needs 64 bits. The float gets 0.25,
  // which it holds exactly; 0.1 would come back changed from a float, so it goes to the double.
  const Json in = Json::parse(R"({
    "flag": true, "tiny": -100, "byte": 250, "word": 65000, "wide": -5000000000,
    "count": 4000000000, "ratio": 0.25, "precise": 0.1, "small": 200, "direction": "South",
    "position": [1, 2.5, -3], "tint": [0.5, 0.25, 1, 1], "owned": [true, false, true],
    "scores": [3, -1], "inners": [{"count": 1, "label": "a"}, {"count": 2, "label": "b"}],
    "inner": {"count": 7, "label": "seven"}})");
  engine::ReadCtx ctx;
  const Everything e = Read(in, ctx);
  ASSERT_FALSE(ctx.failed) << ctx.error;
  EXPECT_EQ(e.tiny, -100);
  EXPECT_EQ(e.byte, 250);
  EXPECT_EQ(e.word, 65000);
  EXPECT_EQ(e.wide, -5000000000LL);
  EXPECT_EQ(e.count, 4000000000u);
  EXPECT_EQ(e.precise, 0.1);
  EXPECT_EQ(e.small, Small::Big);
  EXPECT_EQ(e.heading, Named::South);
  EXPECT_EQ(e.owned, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(e.inners.size(), 2u);
  EXPECT_EQ(e.inners[1].label, "b");
  EXPECT_EQ(e.inner.count, 7);

  engine::WriteCtx wctx;
  EXPECT_EQ(engine::WriteRecord(engine::StructInfoOf<Everything>(), &e, wctx), in);
  // A number a named enumeration has no name for is written as the number.
  Everything odd = e;
  // Names exist for 0 to 3 only. The cast is well defined because the enum has a fixed underlying
  // type that can hold 9.
  odd.heading = static_cast<Named>(9);
  EXPECT_EQ(engine::WriteRecord(engine::StructInfoOf<Everything>(), &odd, wctx)["direction"], 9);
}

TEST(FieldCodecs, ABadValueFailsNamingTheField) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each input holds a single fault, and paths count list elements from zero: the second entry of
  // inners with an unknown key is reported as inners[1].size.
  const Case cases[] = {
      {R"({"tiny": 1.5})", "field \"tiny\": expected a whole number, got 1.5"},
      {R"({"count": "4"})", "field \"count\": expected a whole number, got \"4\""},
      {R"({"direction": "Up"})", "field \"direction\": unknown value \"Up\""},
      {R"({"small": "One"})", "field \"small\": expected an enumeration value, got \"One\""},
      {R"({"owned": [true, 1]})", "field \"owned[1]\": expected true or false, got 1"},
      {R"({"inners": [{"count": 1}, {"size": 2}]})", "field \"inners[1].size\": unknown field"},
      {R"({"position": [1, 2]})", "field \"position\": expected [x, y, z], got a list"},
  };
  for (const Case& c : cases) {
    // A fresh context per case keeps one failure from carrying over into the next.
    engine::ReadCtx ctx;
    ctx.file = "f.json";
    Read(Json::parse(c.json), ctx);
    EXPECT_TRUE(ctx.failed) << c.json;
    EXPECT_EQ(ctx.error, std::string("\"f.json\", ") + c.error) << c.json;
  }
}

}  // namespace
