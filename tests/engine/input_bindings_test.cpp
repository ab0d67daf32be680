// The input configuration file: the shipped one loads, a bad one is refused
// with an error that names the file and the entry, and the kit keeps what it had.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test writes or picks a JSON bindings file, hands it to the static Input class and checks
// the returned flag, the error text, the log and the input names defined afterwards. The fixture
// gives a test its own temporary directory, and Write puts every text into one file there. Where
// live input matters, the order is fixed: load the bindings, set sources, run one World frame,
// then query. Input, Log and the assets path are reached through static calls and so shared
// between tests, which is why the teardown puts the path back and the refusal loop clears the log.
class InputBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("zorn-input-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Application::SetAssetsPath("assets");
    fs::remove_all(dir_);
  }
  // Each call replaces the same bindings.json, so an earlier returned path then leads to the
  // newest text. The check is EXPECT rather than ASSERT because gtest's fatal macros need a
  // function returning void.
  fs::path Write(const std::string& text) {
    const fs::path p = dir_ / "bindings.json";
    EXPECT_TRUE(WriteFileAtomic(p, text));
    return p;
  }
  fs::path dir_;
};

TEST_F(InputBindings, TheShippedFileLoadsWithTheEngineAxesAndKeys) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  std::string error;
  // A failed load ends the test here with the loader's message, since the checks below mean
  // nothing without the shipped names.
  ASSERT_TRUE(Input::LoadDefaultBindings(&error)) << error;
  for (const char* name : {"Horizontal", "Vertical", "Escape", "Fire", "Joystick Move X", "Mouse X", "Xbox R Trigger"})
    EXPECT_TRUE(Input::IsDefined(name)) << name;
  // The on-screen sticks feed the stick names and the engine axes.
  World w;
  // Values set on sources are read after the frame. Horizontal is checked raw, so a smoothing rate
  // on it cannot matter; the Joystick names are checked with GetAxis and must show the full 0.5
  // and -0.25 after a single frame.
  Input::SetSource("touch:Move Stick.x", 0.5f);
  Input::SetSource("touch:Look Stick.y", -0.25f);
  w.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Look Y"), -0.25f);
}

struct BadCase {
  const char* text;
  const char* error;  // after "FILE: "
};

// The whole message is compared, so its wording, quoting and index are part of what callers can
// rely on. The same text must reach both the error string and the error log, there with "Input: "
// in front.
TEST_F(InputBindings, ABadFileIsRefusedNamingTheFileAndTheEntry) {
  // Indices count from 0 within their own section: a bad second button is buttons[1]. Buttons and
  // axes share one set of names, so a Jump in both is refused at the later one. "rate" is a known
  // field on an axis but an unknown one on a button. In the last row the text is 14 characters
  // long, and column 15 is the place just past its end.
  const BadCase cases[] = {
      {R"({"buttons": [{"name": "Fire", "sources": ["kye:W"]}]})",
       R"(buttons[0] "Fire": unknown source "kye:W")"},
      {R"({"buttons": [{"name": "Fire", "sources": ["script"]}, {"name": "Jump", "sources": ["key:Spacebar"]}]})",
       R"(buttons[1] "Jump": unknown source "key:Spacebar")"},
      {R"({"axes": [{"name": "Look", "sources": ["pad:rightz"]}]})", R"(axes[0] "Look": unknown source "pad:rightz")"},
      {R"({"buttons": [{"name": "Fire", "sources": ["script"]}, {"name": "Fire", "sources": ["key:F"]}]})",
       R"(buttons[1] "Fire": "Fire" is defined twice (first at buttons[0]))"},
      {R"({"buttons": [{"name": "Jump", "sources": ["script"]}], "axes": [{"name": "Jump", "sources": ["script"]}]})",
       R"(axes[0] "Jump": "Jump" is defined twice (first at buttons[0]))"},
      {R"({"buttons": [{"name": "Fire", "sources": ["mouse:x"]}]})",
       R"(buttons[0] "Fire": source "mouse:x" is an axis and cannot drive a button)"},
      {R"({"keys": [{"name": "Escape", "sources": ["pad:lefttrigger"]}]})",
       R"(keys[0] "Escape": source "pad:lefttrigger" is an axis and cannot drive a key)"},
      {R"({"axes": [{"name": "H", "sources": [{"negative": "key:A"}]}]})",
       R"(axes[0] "H": a source object needs "source", or both "negative" and "positive")"},
      {R"({"axes": [{"name": "H", "rate": -1, "sources": ["script"]}]})",
       R"(axes[0] "H": "rate" must be a number of at least 0)"},
      {R"({"buttons": [{"name": "Fire", "rate": 3, "sources": ["script"]}]})",
       R"(buttons[0] "Fire": unknown field "rate")"},
      {R"({"buttons": [{"name": "Fire", "sources": []}]})",
       R"(buttons[0] "Fire": an entry needs a non-empty "sources" list)"},
      {R"({"buttons": [{"sources": ["script"]}]})", R"(buttons[0]: an entry needs a "name")"},
      {R"({"buttons": [{"name": "Fire", "sources": ["script", "script"]}]})",
       R"(buttons[0] "Fire": "script" is listed twice)"},
      {R"({"axes": [{"name": "H", "sources": ["key:A", {"negative": "key:A", "positive": "key:D"}]}]})",
       R"(axes[0] "H": source "key:A" is listed twice)"},
      {R"({"triggers": []})", R"(unknown section "triggers")"},
      {R"({"buttons": [ )",
       "not valid JSON at line 1, column 15: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Clearing first means the Contains check below can match only a line logged for this case.
    Log::Clear();
    const fs::path file = Write(c.text);
    std::string error;
    EXPECT_FALSE(Input::LoadBindings(file, &error));
    EXPECT_EQ(error, file.string() + ": " + c.error);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Input: " + file.string() + ": " + c.error));
  }
}

// Two kinds of failure follow a good load: a file that does not exist and one with a bad entry.
// The second overwrites the very file the good bindings came from, so Fire can go on working only
// from what Input holds in memory.
TEST_F(InputBindings, AFailedLoadKeepsTheConfigurationItHad) {
  ASSERT_TRUE(Input::LoadBindings(Write(R"({"buttons": [{"name": "Fire", "sources": ["key:F", "script"]}]})")));
  std::string error;
  EXPECT_FALSE(Input::LoadBindings(dir_ / "missing.json", &error));
  EXPECT_EQ(error, (dir_ / "missing.json").string() + ": the file cannot be read");
  EXPECT_FALSE(Input::LoadBindings(Write(R"({"buttons": [{"name": "Jump", "sources": ["kye:J"]}]})")));
  World w;
  Input::SetSource("key:F", 1);
  w.Frame(1.0f / 60);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  // The refused file's own name must not have slipped in, which shows that a load is taken whole
  // or not at all.
  EXPECT_FALSE(Input::IsDefined("Jump"));
}

// Key names are case-sensitive: "key:W" is a button and "key:w" is invalid. A touch control is a
// button unless a suffix such as ".x" makes it an axis, and it needs a name after the colon.
// "script" is invalid here although a bindings file may list it as a source.
TEST_F(InputBindings, SourceIdsAreClassified) {
  const std::pair<const char*, SourceKind> cases[] = {
      {"key:W", SourceKind::Button},           {"key:Left Shift", SourceKind::Button},
      {"key:w", SourceKind::Invalid},          {"mouse:left", SourceKind::Button},
      {"mouse:wheel", SourceKind::Delta},      {"mouse:y", SourceKind::Delta},
      {"pad:dpleft", SourceKind::Button},      {"pad:righttrigger", SourceKind::Axis},
      {"touch:Fire", SourceKind::Button},      {"touch:Move Stick.x", SourceKind::Axis},
      {"touch:", SourceKind::Invalid},
      {"script", SourceKind::Invalid},         {"joystick:1", SourceKind::Invalid},
  };
  for (const auto& [id, kind] : cases) EXPECT_EQ(ClassifySource(id), kind) << id;
}

}  // namespace
