// The run trace: line format and typed fields, the world's clock and the
// per-frame flush, the log mirrored, the watched kind, and the ways writing
// can fail (a path that cannot be opened, a full disk, a crash).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;
using testsupport::OfKind;
using testsupport::ReadTrace;

namespace {

// A kind used by these tests alone, so their lines can be picked out from the log and time_scale
// lines the engine writes itself.
constexpr trace::Kind kProbe{"probe"};

// Reads in binary so that the comparison sees the exact bytes, and works while the trace is still
// open for writing.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every test starts with an empty log and an open trace file. Calling Written ends the recording,
// so anything emitted after it no longer reaches the file.
class Trace : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    ASSERT_TRUE(file.Open("zorn-trace.jsonl"));
  }
  // Closes the trace and returns its text.
  std::string Written() {
    file.Close();
    return ReadAll(file.path());
  }
  testsupport::RunTraceFile file;
};

TEST_F(Trace, FieldsAreWrittenAsTypedJsonValuesInTheOrderGiven) {
  struct Case {
    trace::Field field;
    const char* json;  // the field as it must appear in the line
  };
  const std::string owned = "owned text";
  // Some rows hang on exact widths. 0.35f widened to a double would print as 0.3499999940395355,
  // so floats must be formatted as floats. Each bad byte gets its own U+FFFD: the cut sequence of
  // two bytes gives two, the surrogate of three bytes gives three. The explicit lengths of the
  // string views fix how many bytes are taken.
  const Case cases[] = {
      {{"n", -3}, "\"n\":-3"},
      {{"big", std::numeric_limits<int64_t>::min()}, "\"big\":-9223372036854775808"},
      {{"count", std::numeric_limits<uint64_t>::max()}, "\"count\":18446744073709551615"},
      {{"size", size_t{7}}, "\"size\":7"},
      {{"on", true}, "\"on\":true"},
      {{"off", false}, "\"off\":false"},
      {{"scale", 0.35f}, "\"scale\":0.35"},  // a float keeps its own shortest form
      {{"ratio", 0.1}, "\"ratio\":0.1"},
      {{"tiny", 1e-9}, "\"tiny\":1e-09"},
      {{"nan", std::nan("")}, "\"nan\":null"},  // JSON has no NaN or infinity
      {{"inf", std::numeric_limits<float>::infinity()}, "\"inf\":null"},
      {{"literal", "plain"}, "\"literal\":\"plain\""},
      {{"string", owned}, "\"string\":\"owned text\""},
      {{"empty", static_cast<const char*>(nullptr)}, "\"empty\":\"\""},
      {{"quoted", "say \"hi\"\\now"}, "\"quoted\":\"say \\\"hi\\\"\\\\now\""},
      {{"lines", "a\nb\tc\r"}, "\"lines\":\"a\\nb\\tc\\r\""},
      {{"control", std::string_view("\x01\x1f\x7f", 3)}, "\"control\":\"\\u0001\\u001f\\u007f\""},
      {{"utf8", "Zoë → 東"}, "\"utf8\":\"Zoë → 東\""},
      // Bytes that are not UTF-8 (a stray continuation, a cut sequence, an
      // overlong form, a surrogate) become U+FFFD so the line stays JSON.
      {{"bad", std::string_view("a\x80" "b\xe6\x9d" "c\xc0\xaf" "d\xed\xa0\x80", 12)},
       "\"bad\":\"a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd" "c\xef\xbf\xbd\xef\xbf\xbd" "d\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  // No World has run a frame here, so each line carries frame 0 and time 0.
  for (const Case& c : cases) trace::Emit(kProbe, {c.field});
  // The keys are deliberately out of alphabetical order, to show that they are not sorted.
  trace::Emit(kProbe, {{"b", 2}, {"a", 1}});
  const std::string text = Written();
  std::istringstream in(text);
  std::string line;
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, std::string("{\"frame\":0,\"t\":0,\"kind\":\"probe\",") + c.json + "}");
  }
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "{\"frame\":0,\"t\":0,\"kind\":\"probe\",\"b\":2,\"a\":1}");
  // Parsing the whole text proves each line is valid JSON; the extra one is the line with two
  // fields.
  EXPECT_EQ(testsupport::ParseTrace(text).size(), std::size(cases) + 1);
}

TEST_F(Trace, LinesCarryTheFrameAndUnscaledTimeAndAreOutAtTheEndOfTheirFrame) {
  World w;
  int hookRuns = 0;
  w.AddFrameHook([&] {
    // Only even runs emit, so the lines belong to frames 2 and 4 and their numbers can't be
    // mistaken for a count of lines.
    if (++hookRuns % 2 == 0) trace::Emit(kProbe, {{"run", hookRuns}});
  });
  w.Frame(1.0f / 60);
  w.Frame(1.0f / 60);
  // Out on disk at the end of the frame, while the trace is still open.
  auto lines = testsupport::ParseTrace(ReadAll(file.path()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["frame"], 2);
  // Two frames of 1/60 s make 0.03333, written with four decimals.
  EXPECT_EQ(lines[0]["t"], 0.0333);
  // Unscaled: a paused game's lines still move on in time.
  Time::SetTimeScale(0);
  w.Frame(0.5f);
  w.Frame(0.5f);
  lines = testsupport::ParseTrace(Written());
  ASSERT_EQ(OfKind(lines, "probe").size(), 2u);
  EXPECT_EQ(OfKind(lines, "probe")[1]["frame"], 4);
  // The two paused frames add 0.5 s each to the 0.0333 from before.
  EXPECT_EQ(OfKind(lines, "probe")[1]["t"], 1.0333);
  // Changing the scale writes a line by itself, with the value before and after.
  const auto scale = OfKind(lines, "time_scale");
  ASSERT_EQ(scale.size(), 1u);
  EXPECT_EQ(scale[0]["old"], 1);
  EXPECT_EQ(scale[0]["new"], 0);
}

TEST_F(Trace, EveryLogLineIsMirroredWithItsLevel) {
  Log::Info("one");
  Log::Warning("two \"quoted\"");
  Log::Error("three");
  const auto logs = OfKind(testsupport::ParseTrace(Written()), "log");
  ASSERT_EQ(logs.size(), 3u);
  const char* levels[] = {"info", "warning", "error"};
  const char* texts[] = {"one", "two \"quoted\"", "three"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(logs[i]["level"], levels[i]);
    EXPECT_EQ(logs[i]["text"], texts[i]);
  }
}

// No frame ends in this test, so the flush at the end of a frame can't help. Five texts of 100,000
// bytes and one of 600,000 have to be passed on while they are being emitted.
TEST_F(Trace, AFrameLongerThanTheBufferIsWrittenWhole) {
  const std::string big(100000, 'x');
  for (int i = 0; i < 5; ++i) trace::Emit(kProbe, {{"i", i}, {"text", big}});
  const std::string huge(600000, 'y');  // larger than the buffer itself
  trace::Emit(kProbe, {{"i", 5}, {"text", huge}});
  const auto lines = testsupport::ParseTrace(Written());
  ASSERT_EQ(lines.size(), 6u);
  // The running number shows that no line was lost, repeated or moved when the buffer had to be
  // emptied.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)]["i"], i);
  EXPECT_EQ(lines[5]["text"].get<std::string>().size(), huge.size());
}

TEST(TraceWatch, TheWatchedKindIsSeenWithOrWithoutATraceFile) {
  for (bool withFile : {false, true}) {
    const std::string path = testsupport::UniqueTempPath("zorn-trace-watch.jsonl");
    if (withFile) {
      ASSERT_TRUE(trace::Open(path, nullptr));
    }
    trace::StopOn("level_end");
    // Watching a kind is enough to switch tracing on, even with no file open.
    EXPECT_TRUE(trace::On());
    trace::Emit(kProbe);
    // Shares its beginning with the watched name, so a match on the prefix alone would stop too
    // early.
    trace::Emit(trace::Kind{"level_start"});
    EXPECT_FALSE(trace::StopRequested());
    trace::Emit(trace::Kind{"level_end"});
    EXPECT_TRUE(trace::StopRequested());
    // Close also drops the watched kind and the stop request; otherwise they would carry over into
    // the next round.
    trace::Close();
    EXPECT_FALSE(trace::On());
    EXPECT_FALSE(trace::StopRequested());
    if (withFile) {
      // The watched line is written like the others, so all three are in the file.
      EXPECT_EQ(testsupport::ReadTrace(path).size(), 3u);
    }
    std::filesystem::remove(path);
  }
}

// One path has a missing parent folder, the other is itself a folder. The message joins the path
// to the system's reason, and a failed open must leave tracing off.
TEST(TraceOpen, APathThatCannotBeWrittenGivesTheReason) {
  const std::string dir = testsupport::UniqueTempPath("zorn-trace-dir");
  std::filesystem::create_directories(dir);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir + "/missing/trace.jsonl", "No such file or directory"},
      {dir, "Is a directory"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(trace::Open(c.path, &why));
    EXPECT_EQ(why, "Trace file \"" + c.path + "\" cannot be written: " + c.reason);
    EXPECT_FALSE(trace::IsOpen());
    EXPECT_FALSE(trace::On());
  }
  std::filesystem::remove_all(dir);
}

// /dev/full can be opened, but each write to it fails with "no space left", so the error appears
// only when lines are flushed.
TEST(TraceFull, AFullDiskLogsOneErrorAndTheRunGoesOn) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Log::Clear();
  ASSERT_TRUE(trace::Open("/dev/full", nullptr));
  World w;
  w.AddFrameHook([] { trace::Emit(kProbe, {{"n", 1}}); });
  // The hook emits in all five frames. If the trace did not close itself at the first failure, the
  // error would be logged again in later frames.
  for (int i = 0; i < 5; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(w.time().frameCount, 5u);
  EXPECT_FALSE(trace::IsOpen());
  size_t errors = 0;
  for (const auto& l : Log::Lines())
    if (l.level == LogLevel::Error) ++errors;
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(
      Log::Contains(LogLevel::Error, "Trace file \"/dev/full\" not written: No space left on device; the trace stops here"));
  trace::Close();
}

TEST(TraceFull, ADiskThatFillsMidLineLeavesTheFileWholeLinesOnly) {
  // A file size limit stands in for a disk that fills: the write that
  // reaches it is cut short in the middle of a line. What stays is whole
  // JSON lines, however many fitted.
  const std::string path = testsupport::UniqueTempPath("zorn-trace-fills.jsonl");
  const auto fill = [&path] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    trace::Open(path, nullptr);
    for (int i = 0; i < 100; ++i) trace::Emit(kProbe, {{"n", i}, {"pad", "a line of some length"}});
    trace::EndFrame();
    trace::Close();
    std::exit(0);
  };
  EXPECT_EXIT(fill(), ::testing::ExitedWithCode(0), "");
  const std::string text = ReadAll(path);
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.size(), 1000u);
  EXPECT_EQ(text.back(), '\n') << "the last line is whole";
  const auto lines = ReadTrace(path);  // every line parses
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.back()["n"], static_cast<int>(lines.size()) - 1);
  std::filesystem::remove(path);
}

TEST(TraceCrash, LinesRecordedBeforeACrashAreWrittenOut) {
  const std::string path = testsupport::UniqueTempPath("zorn-trace-crash.jsonl");
  // The statement runs in a child process, so the abort ends only the child and the test can read
  // the file it left. Neither a frame end nor Close comes before the abort, so the line has to be
  // written out during the crash, and the process must still die of SIGABRT.
  EXPECT_EXIT(
      {
        trace::Open(path, nullptr);
        trace::Emit(kProbe, {{"before", "the crash"}});
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const auto lines = ReadTrace(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["before"], "the crash");
  std::filesystem::remove(path);
}

}  // namespace
