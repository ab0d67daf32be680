// Files, preferences, resources, the URL opener and the random generator.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/services/application.h"
#include "engine/services/files.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "support/trace.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Gives each test a data folder of its own, named after the process id and the test, so that runs
// side by side don't share files. The folder and the assets path are both cleaned up afterwards.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zorn-services-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers from an earlier run are removed first.
    fs::remove_all(dir);
    Application::SetDataPath(dir);
    // Must follow SetDataPath: preferences are held in memory, and without a reload they would
    // still show the previous test's values.
    Prefs::Reload();
  }
  void TearDown() override {
    fs::remove_all(dir);
    Application::SetAssetsPath("assets");
  }
  fs::path dir;
};
}  // namespace

TEST_F(Services, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
  // The "sub" folder is not created here, so the first write also has to make the missing parent
  // folders.
  const fs::path f = dir / "sub" / "file.txt";
  ASSERT_TRUE(WriteFileAtomic(f, "first"));
  ASSERT_TRUE(WriteFileAtomic(f, "second, longer"));
  EXPECT_EQ(*ReadFile(f), "second, longer");
  // Exactly one entry means that the temporary file used for the atomic write is gone after both
  // writes.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir / "sub")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  std::string why;
  // The proc file system refuses new files even to root, so the failure doesn't depend on which
  // user runs the tests.
  EXPECT_FALSE(WriteFileAtomic("/proc/zorn-cannot-write/x", "x", &why));
  EXPECT_NE(why.find("cannot write"), std::string::npos);
  EXPECT_FALSE(ReadFile(dir / "missing", &why));
}

TEST_F(Services, PreferencesPersistByTypeAndSurviveADamagedFile) {
  Prefs::SetInt("IsFirsttime", 1);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::SetString("Name", "Zorn");
  Prefs::Reload();  // read back from the file
  EXPECT_EQ(Prefs::GetInt("IsFirsttime"), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("Name"), "Zorn");
  EXPECT_EQ(Prefs::GetInt("Game Type", 7), 7);
  EXPECT_EQ(Prefs::GetInt("Name", 3), 3);  // wrong kind reads the fallback
  Prefs::DeleteKey("Name");
  EXPECT_FALSE(Prefs::HasKey("Name"));

  ASSERT_TRUE(WriteFileAtomic(dir / "prefs.json", "{ not json"));
  Prefs::Reload();
  // The fallback of -1 shows that the 1 saved earlier is gone: a damaged file leaves no old values
  // in memory.
  EXPECT_EQ(Prefs::GetInt("IsFirsttime", -1), -1);
  EXPECT_TRUE(FileExists(dir / "prefs.json.bad"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                            "Preferences file \"" + (dir / "prefs.json").string() +
                                "\" is not valid JSON; kept as prefs.json.bad"));
}

// The bracket limit can be checked by hand. The text before the first bracket fills 19 columns and
// its brace is level 1, so the bracket in column 20 opens level 2 and the one in column 35 opens
// level 17, one beyond the 16 allowed.
TEST_F(Services, HostilePreferenceFilesAreSetAsideAndOddValuesReadTheFallback) {
  const fs::path file = dir / "prefs.json";
  // 10,000 levels deep: refused when read, so no save writes it back.
  ASSERT_TRUE(WriteFileAtomic(file, "{\"Volume\": 1, \"x\": " + std::string(10000, '[') + std::string(10000, ']') + "}"));
  Prefs::Reload();
  Prefs::SetInt("IsFirsttime", 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Preferences file \"" + file.string() +
                                                   "\": values nest deeper than 16 levels at line 1, column 35"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                            "Preferences file \"" + file.string() + "\" is not valid JSON; kept as prefs.json.bad"));
  EXPECT_TRUE(FileExists(dir / "prefs.json.bad"));
  // The save holds only the new key. Volume, which was readable in the refused file, is not
  // carried over.
  EXPECT_EQ(*ReadFile(file), "{\n  \"IsFirsttime\": 1\n}\n");

  // Numbers beyond the type read the fallback; text that is not UTF-8 is
  // written with replacement characters instead of failing the write.
  ASSERT_TRUE(WriteFileAtomic(file, R"({"Big": 1e300, "Wide": 99999999999, "Fine": 2.5})"));
  Prefs::Reload();
  // 1e300 is beyond a float and 99999999999 beyond a 32-bit int. Each bad value falls back by
  // itself, so "Fine" in the same file is still read.
  EXPECT_EQ(Prefs::GetFloat("Big", -1), -1);
  EXPECT_EQ(Prefs::GetInt("Wide", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("Fine", -1), 2.5f);
  Prefs::SetString("Name", "Zorn\xff");
  Prefs::Reload();
  // The byte ff can't occur in UTF-8; it comes back as ef bf bd, the encoding of U+FFFD.
  EXPECT_EQ(Prefs::GetString("Name"), "Zorn\xef\xbf\xbd");
}

// The limit is inclusive: ten bytes fail against a limit of 9 and pass against 10. A directory and
// a device are refused by their type, which matters for /dev/zero because reading it never reaches
// an end.
TEST_F(Services, ReadFileTakesOnlyRegularFilesWithinTheLimit) {
  fs::create_directories(dir);
  ASSERT_TRUE(WriteFileAtomic(dir / "ten.txt", "0123456789"));
  struct Case {
    fs::path path;
    size_t limit;
    const char* says;
  };
  for (const Case& c : {Case{dir, kMaxReadBytes, "not a regular file"}, Case{"/dev/zero", kMaxReadBytes, "not a regular file"},
                        Case{dir / "ten.txt", 9, "10 bytes, more than 9"}, Case{dir / "none", 9, "No such file"}}) {
    std::string why;
    EXPECT_FALSE(ReadFile(c.path, &why, c.limit)) << c.path;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    // The reason has to name the path as well, so that a log line is useful without its context.
    EXPECT_NE(why.find(c.path.string()), std::string::npos) << why;
  }
  EXPECT_EQ(ReadFile(dir / "ten.txt", nullptr, 10), "0123456789");
}

TEST_F(Services, ResourcesStayInsideTheAssetsFolder) {
  Application::SetAssetsPath(testsupport::FixturePath("engine_assets"));
  EXPECT_TRUE(Resources::LoadText("scenes/Two.json"));
  EXPECT_TRUE(Resources::LoadText("scenes/Two"));  // the extension may be left out
  // The first path leaves the folder and comes back to a file that exists, so its refusal comes
  // from the path check and not from a missing file.
  for (const char* bad : {"../engine_assets/scenes/Two.json", "/etc/passwd", "scenes/../../x", ""}) {
    std::string why;
    EXPECT_FALSE(Resources::LoadText(bad, &why)) << bad;
  }
  EXPECT_EQ(Resources::LoadSprite("Icons/none"), nullptr);
}

TEST_F(Services, UrlOpenerRefusesAnythingButPlainWebAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org/app?id=com.studio.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/$(rm -rf ~)\"", false},
      {"", false},
  };
  Application::SetWindowed(false);
  for (const Case& c : cases) {
    // Each address must be judged by its own log line, because a refused one may not leave an
    // "Open URL" entry at all.
    Log::Clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.ok) << c.url;
    EXPECT_EQ(Log::Contains(LogLevel::Info, std::string("Open URL: ") + c.url), c.ok) << c.url;
  }
}

// Integers come from 5 up to 8 for Range(5, 9), while a float may equal its upper bound, hence the
// different assertions. With four possible integers, 2000 draws make missing either end
// practically impossible.
TEST(RandomGen, IntegerRangesExcludeTheTopFloatRangesReachBothEnds) {
  Random::Seed(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(5, 9);
    ASSERT_GE(v, 5);
    ASSERT_LT(v, 9);
    sawLow |= v == 5;
    sawHigh |= v == 8;
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(3, 3), 3);
  // Same seed, same stream.
  Random::Seed(7);
  const int a = Random::Range(0, 1000000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

// A run in the same process starts where a new process would: what one test
// or run switched on (the window, the debug view, a phone) is gone for the next.
TEST(ApplicationSettings, AProcessResetPutsThemBack) {
  Application::SetWindowed(true);
  Application::SetDebugView(true);
  Application::SetPlatform("Android");
  Application::SetScreenSize(2340, 1080);
  Application::SetSleepTimeout(Application::kNeverSleep);
  Application::Quit();
  ResetProcessState();
  EXPECT_FALSE(Application::windowed());
  EXPECT_FALSE(Application::debugView());
  EXPECT_FALSE(Application::IsAndroid());
  EXPECT_EQ(Application::screenWidth(), 1280);
  EXPECT_EQ(Application::screenHeight(), 720);
  EXPECT_EQ(Application::sleepTimeout(), Application::kSystemSleep);
  EXPECT_FALSE(Application::quitRequested());
}
