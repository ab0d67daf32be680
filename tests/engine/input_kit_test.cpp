// The input kit's public queries: per-frame edges, several sources on one
// name, smoothed and raw axes, mouse motion, names it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace engine;

namespace {

// Input is fed through script calls (SetButton, SetKey, SetAxis) or device sources (SetSource,
// ReleaseDevice), then a World frame turns what arrived into the state that the Get queries
// report. Tests therefore set, run a frame and only then check. Most of them load one fixture file
// first, while the edge test and the one without a configuration use names as the script gives
// them. Input's state is static and outlives a single case, so a loop over cases has to reset it.
constexpr float kFrame = 1.0f / 60;
// The warnings end with the path as it was given to LoadBindings, so the expected log texts are
// built from this same string.
const char* const kFixture = ZORN_SOURCE_DIR "/tests/engine/fixtures/input_bindings.json";

// Loading is a separate step and not part of a SetUp, because some tests need the kit without
// bindings. gtest builds a new fixture object, and with it a new World, for each test.
class InputKit : public ::testing::Test {
 protected:
  void Load() { ASSERT_TRUE(Input::LoadBindings(kFixture)); }
  World w;
};

// Holding the three answers for one frame together lets a single comparison check them, so a
// failure shows the whole state.
struct Seen {
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};
// gtest prints values through this operator when a comparison fails; without it a Seen would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

// What happens between two frames: 'p' press, 'r' release, in order.
struct EdgeCase {
  const char* what;
  std::vector<std::string> gaps;  // one entry per frame
  // Expected state after each gap's frame. It needs at least as many entries as gaps, since the
  // loop indexes it with the gap's number.
  std::vector<Seen> frames;
};

TEST_F(InputKit, ButtonEdgesArePerFrame) {
  // A frame shows at most one edge. With "pr" in one gap, the first frame reports held and down,
  // and the release waits for the next frame, so a quick tap is not lost. With "rp" on a held
  // button, the frame reports up and the new press shows as down one frame later. "prpr" counts as
  // one press.
  const EdgeCase cases[] = {
      {"press, hold, release", {"p", "", "r", ""}, {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}}},
      {"press and release in one frame", {"pr", "", ""}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
      {"release and press again in one frame", {"p", "", "rp", "", "r"},
       {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {0, 0, 1}}},
      {"a repeated press is no new press", {"p", "p", "p"}, {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
      {"tap, tap in one frame", {"prpr", "", ""}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The repeated-press case ends with the button still held. Without a reset, the first press of
    // the next case would be no new press and its down edge would be missing.
    Input::Reset();
    for (size_t f = 0; f < c.gaps.size(); ++f) {
      for (char ch : c.gaps[f]) {
        Input::SetButton("Fire", ch == 'p');
        Input::SetKey("Escape", ch == 'p');
      }
      w.Frame(kFrame);
      EXPECT_EQ((Seen{Input::GetButton("Fire"), Input::GetButtonDown("Fire"), Input::GetButtonUp("Fire")}),
                c.frames[f])
          << "frame " << f;
      EXPECT_EQ((Seen{Input::GetKey("Escape"), Input::GetKeyDown("Escape"), Input::GetKeyUp("Escape")}), c.frames[f])
          << "key, frame " << f;
    }
  }
}

// The name acts as an OR over its sources: down comes with the first one pressed and up with the
// last one let go. Here the mouse presses, touch and script join in, mouse and script leave, and
// only the touch release ends the hold.
TEST_F(InputKit, ANameIsHeldWhileAnyOfItsSourcesIs) {
  Load();
  Input::SetSource("mouse:left", 1);
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  Input::SetSource("touch:Fire", 1);
  Input::SetButton("Fire", true);
  w.Frame(kFrame);
  EXPECT_FALSE(Input::GetButtonDown("Fire")) << "a second source is no second press";
  Input::SetSource("mouse:left", 0);
  Input::SetButton("Fire", false);
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButton("Fire")) << "the touch still holds it";
  EXPECT_FALSE(Input::GetButtonUp("Fire"));
  Input::SetSource("touch:Fire", 0);
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  EXPECT_FALSE(Input::GetButton("Fire"));
}

TEST_F(InputKit, SmoothedAxisFollowsItsRateAndRawDoesNot) {
  Load();  // "Horizontal" has the default rate of 3 units a second
  Input::SetSource("key:D", 1);
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  // A rate of 3 over 1/60 s moves the axis 0.05 a frame, while the raw value jumps to 1 at once.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), kDefaultAxisRate * kFrame, 1e-6);
  // Nine more frames make ten steps of 0.05, which is 0.5.
  for (int i = 0; i < 9; ++i) w.Frame(kFrame);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5);
  // Twenty steps would reach 1 on paper. The 21st takes up float rounding and must stop at the
  // target instead of going on to 1.05, so the check can be exact.
  for (int i = 0; i < 11; ++i) w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "lands on the value exactly";

  Input::SetSource("key:A", 1);  // both sides: they cancel
  w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // The target is now 0, so one step leads from 1 to 0.95.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1 - kDefaultAxisRate * kFrame, 1e-6);

  // Key and stick add up to -1.5, which the raw axis limits to -1.
  Input::SetSource("key:D", 0);  // A alone, plus the stick the same way: clamped
  Input::SetSource("touch:Stick.x", -0.5f);
  w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

  // Smoothing runs on unscaled time: a paused game still eases the axis.
  w.time().timeScale = 0;
  // Two steps down from 1 leave the axis near 0.9 here; the paused frame should take it to about
  // 0.85.
  const float before = Input::GetAxis("Horizontal");
  w.Frame(kFrame);
  EXPECT_LT(Input::GetAxis("Horizontal"), before);
}

// Reports of 30 and 20 within one frame add up to 50, which the fixture's binding turns into 5. A
// second frame without motion reads 0, because a delta counts for one frame and is not held as a
// key or stick is.
TEST_F(InputKit, MouseMotionIsSummedPerFrameAndNotClamped) {
  Load();
  Input::SetSource("mouse:x", 30);
  Input::SetSource("mouse:x", 20);
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f) << "rate 0: no smoothing";
  w.Frame(kFrame);
  EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f) << "no motion in this frame";
}

// The argument is the part of the source id before the colon: "pad" lets go of "pad:a" and
// "pad:lefty" together and leaves "key:Space" alone. Jump gets its up edge only once the key
// device is released too.
TEST_F(InputKit, ReleasingADeviceLetsGoOfItsNames) {
  Load();
  Input::SetSource("key:Space", 1);
  Input::SetSource("pad:a", 1);
  Input::SetSource("pad:lefty", 0.8f);
  w.Frame(kFrame);
  ASSERT_TRUE(Input::GetButton("Jump"));
  Input::ReleaseDevice("pad");
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButton("Jump")) << "the key still holds it";
  EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0.0f);
  Input::ReleaseDevice("key");
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

// Three passes of the same wrong calls must leave one warning per name, so a script that asks
// every frame cannot flood the log. A name of the wrong kind is treated like an unknown one: Fire
// exists as a button, so GetAxis gives 0 and warns.
TEST_F(InputKit, NamesTheConfigurationLacksWarnOnceAndDoNothing) {
  Load();
  for (int i = 0; i < 3; ++i) {
    Input::SetButton("Fier", true);
    w.Frame(kFrame);
    EXPECT_FALSE(Input::GetButton("Fier"));
    EXPECT_EQ(Input::GetAxis("Fire"), 0.0f) << "a button is not an axis";
  }
  const std::string in = std::string(" defined in ") + kFixture;
  EXPECT_EQ(Log::Count("Input: \"Fier\" is not a button" + in), 1u);
  EXPECT_EQ(Log::Count("Input: \"Fire\" is not an axis" + in), 1u);

  // "Jump" is bound to keys and pad only: the script cannot press it.
  Input::SetButton("Jump", true);
  Input::SetButton("Jump", true);
  w.Frame(kFrame);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Log::Count(std::string("Input: \"Jump\" does not take script actions in ") + kFixture), 1u);

  // Sources no name is bound to are ignored.
  EXPECT_FALSE(Input::IsSourceBound("key:Q"));
  Input::SetSource("key:Q", 1);
  Input::SetSource("no such source", 1);
  w.Frame(kFrame);
}

// A name comes into being when a script sets it, and a name not set reads as released without a
// warning. The first check guards the premise: bindings left over from another test would change
// every result below.
TEST_F(InputKit, WithoutAConfigurationScriptNamesAreTakenAsTheyCome) {
  EXPECT_FALSE(Input::hasBindings());
  Input::SetButton("Anything", true);
  Input::SetAxis("Mouse X", 5);
  w.Frame(kFrame);
  EXPECT_TRUE(Input::GetButtonDown("Anything"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5.0f) << "not clamped";
  EXPECT_FALSE(Input::GetButton("Never Set"));
  EXPECT_TRUE(Log::Lines().empty()) << "nothing to warn about without a configuration";
}

// The NaN arrives after a good 2 and must neither replace it nor spoil the sum. An infinity let
// through and then clamped would read as 1 on Horizontal, so 0 shows that it was dropped.
TEST_F(InputKit, NonFiniteValuesAreIgnored) {
  Load();
  Input::SetAxis("Mouse X", 2);
  Input::SetAxis("Mouse X", std::numeric_limits<float>::quiet_NaN());
  Input::SetSource("touch:Stick.x", std::numeric_limits<float>::infinity());
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
