// The command line: numeric options are finite and in range, and a bad one
// ends the run with status 2 and the option's name.
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.h"
#include "app/runner.h"

namespace {
// Turns a list of words into the argc and argv of a program start, passes them to ParseCommandLine
// and hands back the status and the error text. The tests tell two results apart: -1 when the
// options were taken, and kExitBadInput when one was refused.
int Parse(std::vector<std::string> args, app::RunOptions& o, std::string* err = nullptr) {
  // argv[0] is the program's name. It must go in before the loop below, because the pointers
  // collected there point into the strings of args.
  args.insert(args.begin(), "zorn");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, errors;
  const int rc = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, out, errors);
  if (err) *err = errors.str();
  return rc;
}
}  // namespace

TEST(CommandLine, NumbersOutsideTheirRangeEndTheRunNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--fps", "nan"}, "--fps: expected a number from 1 to 10000, got \"nan\""},
      {{"--fps", "inf"}, "--fps: expected a number from 1 to 10000"},
      {{"--fps", "0"}, "--fps: expected a number from 1 to 10000"},
      {{"--seconds", "nan"}, "--seconds: expected a number from 0 to 10000000"},
      {{"--seconds", "1e300"}, "--seconds: expected a number from 0 to 10000000, got \"1e300\""},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--frames", "99999999999999999999"}, "--frames: expected a whole number from 0 to 1e+10"},
      {{"--frames", "2.5"}, "--frames: expected a whole number"},
      {{"--level", "0"}, "--level: expected a whole number from 1 to 1000"},
      {{"--player", "1e9"}, "--player"},
      {{"--profile-ms", "nan"}, "--profile-ms"},
      {{"--screen-width", "0"}, "--screen-width: expected a whole number from 1 to 16384, got \"0\""},
      {{"--screen-height", "1080.5"}, "--screen-height: expected a whole number from 1 to 16384"},
      {{"--screen-width", "99999"}, "--screen-width"},
      {{"--fps", "1" + std::string(400, '0')}, "got \"1000000000000000000000000000000000000000...\""},
  };
  for (const Case& c : cases) {
    app::RunOptions o;
    std::string err;
    EXPECT_EQ(Parse(c.args, o, &err), app::kExitBadInput) << c.args[0] << " " << c.args[1];
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Never the largest double written out in full.
    EXPECT_LT(err.size(), 200u) << err;
  }
}

TEST(CommandLine, NumbersInRangeAreTaken) {
  app::RunOptions o;
  // -1 is a valid --profile-ms, while nan is refused above.
  EXPECT_EQ(Parse({"--headless", "--fps", "30", "--seconds", "2.5", "--level", "3", "--profile-ms", "-1"}, o), -1);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.fps, 30);
  ASSERT_TRUE(o.seconds);
  EXPECT_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.level, 3);
  app::RunOptions f;
  EXPECT_EQ(Parse({"check-scenes", "--assets", "x"}, f), -1);
  EXPECT_TRUE(f.checkScenes);
  app::RunOptions g;
  // Exactly the upper limit, so the range includes its end. The value does not fit in 32 bits.
  EXPECT_EQ(Parse({"--frames", "10000000000"}, g), -1);
  EXPECT_EQ(g.frames, 10000000000L);
}

TEST(CommandLine, AMistypedOptionNamesTheNearestOneOrListsThemAll) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--levle", "3"}, "zorn: unknown option --levle; did you mean --level?"},
      {{"--headles"}, "zorn: unknown option --headles; did you mean --headless?"},
      {{"--screen-widht=800"}, "zorn: unknown option --screen-widht; did you mean --screen-width?"},
      {{"--frobnicate"}, "zorn: unknown option --frobnicate; the options are: --help --headless --scene"},
  };
  for (const Case& c : cases) {
    app::RunOptions o;
    std::string err;
    EXPECT_EQ(Parse(c.args, o, &err), app::kExitBadInput) << c.args[0];
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST(CommandLine, AScreenshotNeedsAWindow) {
  app::RunOptions o;
  std::string err;
  EXPECT_EQ(Parse({"--headless", "--screenshot", "shot.png"}, o, &err), app::kExitBadInput);
  EXPECT_NE(err.find("--screenshot needs a window and cannot be used with --headless"), std::string::npos) << err;
  app::RunOptions windowed;
  EXPECT_EQ(Parse({"--screenshot", "shot.png", "--at", "2"}, windowed), -1);
}
