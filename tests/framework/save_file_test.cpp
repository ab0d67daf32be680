// The save file: new game, digest, tampering, unusable files and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "framework_test.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using frameworktest::ReadText;
using frameworktest::WriteText;
using game::SaveData;
using game::Zorn_SaveLoad;
using Json = nlohmann::ordered_json;

namespace {
// Exercises the save code through its public calls and through the text of the file itself. Save
// puts a record into the shared SaveData::Instance and writes it; a test may then change the file,
// and StartUp replaces the record and loads, so progress passes between the two only through the
// file. Outcomes are read from the log, the new record and the file, with this warning telling a
// reset from a normal load. The log has to be cleared before the step under test, because counts
// and first-line checks cover everything logged since the last clear.
constexpr const char* kResetWarning = "Save file modification detected, Resetting your progress !";

class SaveFile : public frameworktest::FrameworkTest {
 protected:
  // What a scene start-up does with the save file.
  void StartUp() {
    // The record starts with default values, so any progress seen after the load must have come
    // from the file.
    SaveData::Instance = std::make_unique<SaveData>();
    Zorn_SaveLoad::LoadProgress();
  }
  // The record is copied into the shared instance, so whatever SaveProgress changes, such as the
  // digest, shows up there and not in the caller's object.
  void Save(const SaveData& d) {
    SaveData::Instance = std::make_unique<SaveData>(d);
    Zorn_SaveLoad::SaveProgress();
  }
  Json FileJson() const { return Json::parse(ReadText(SavePath())); }
  std::string Path() const { return SavePath().string(); }
  // Progress that differs from a new game in every field.
  static SaveData Progressed() {
    SaveData d;
    d.RemoveAds = false;
    d.Level = 4;
    d.Coins = 1234;
    d.Guns = {true, true, false, true, false};
    d.Characters = {true, false, true};
    // This flag and UnlockAllGuns must differ: the digest exchanges the two, and with equal values
    // an exchange would change nothing and the tests for it would prove nothing.
    d.UnlockAllLevels = true;
    d.UnlockAllGuns = false;
    d.UnlockAllChar = true;
    return d;
  }
  // The record with its digest left out, for comparing contents.
  static SaveData Content(SaveData d) {
    // The parameter is a copy, so the caller's record keeps its digest.
    d.hashOfSaveData.reset();
    return d;
  }
  // Call this straight after a StartUp that followed a Log::Clear, because it expects exactly one
  // warning in the log. It runs a second StartUp itself, so the earlier log lines and record are
  // gone when it returns. A failed ASSERT here leaves only this helper, and the calling test goes
  // on.
  void ExpectResetToNewGame(const std::string& why) {
    EXPECT_EQ(Log::Count(kResetWarning), 1u) << why;
    ASSERT_TRUE(SaveData::Instance) << why;
    EXPECT_EQ(Content(*SaveData::Instance), SaveData()) << why;
    ASSERT_FALSE(Log::Lines().empty());
    // A reset ends in the message of an ordinary load, not in that of a new game, which is logged
    // when there was no file.
    EXPECT_EQ(Log::Lines().back().text, "Game Load Successful --> " + Path()) << why;
    // The file was written anew and passes its own check.
    const Json j = FileJson();
    EXPECT_EQ(j["Coins"], 0) << why;
    EXPECT_EQ(j["Level"], 1) << why;
    Log::Clear();
    StartUp();
    EXPECT_FALSE(Log::Contains(kResetWarning)) << why;
  }
};
}  // namespace

TEST_F(SaveFile, AFreshStartWritesTheNewGameWithADigest) {
  StartUp();
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(Log::Lines()[0].text, "New Game Creation Successful --> " + Path());

  const Json j = FileJson();
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  const std::vector<std::string> declared = {"RemoveAds",       "Level",         "Coins",     "Guns",
                                             "Characters",      "UnlockAllLevels", "UnlockAllGuns", "UnlockAll",
                                             "UnlockAllChar",   "hashOfSaveData"};
  // The ordered JSON type keeps keys as they stand in the file, so this comparison checks their
  // order as well as their names.
  EXPECT_EQ(keys, declared);
  EXPECT_EQ(j["Level"], 1);
  EXPECT_EQ(j["Coins"], 0);
  EXPECT_EQ(j["Guns"], Json::array({true, false, false, false, false}));
  EXPECT_EQ(j["Characters"], Json::array({true, false, false}));
  for (const char* flag : {"RemoveAds", "UnlockAllLevels", "UnlockAllGuns", "UnlockAll", "UnlockAllChar"})
    EXPECT_EQ(j[flag], false) << flag;
  ASSERT_TRUE(j["hashOfSaveData"].is_string());
  const std::string digest = j["hashOfSaveData"];
  // SHA-256 gives 32 bytes, and each is written as two hex digits.
  EXPECT_EQ(digest.size(), 64u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
  EXPECT_EQ(SaveData::Instance->hashOfSaveData, j["hashOfSaveData"].get<std::string>());
  // Indented text, and the atomic write left no temporary file behind.
  EXPECT_NE(ReadText(SavePath()).find("\n  \"Level\": 1"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator()), 1);

  Log::Clear();
  // The second start finds the file just written and takes the load path. A single log line means
  // neither a warning nor a repair came with it.
  StartUp();
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "Game Load Successful --> " + Path());
}

// The third text is 56 bytes long. With the padding byte and the 8-byte length it no longer fits
// one 64-byte block, so it also covers hashing over two blocks.
TEST_F(SaveFile, TheDigestIsSha256InLowercaseHex) {
  struct Case {
    std::string text, digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Zorn_SaveLoad::HashGenerator(c.text), c.digest) << c.text;
}

TEST_F(SaveFile, TheDigestCoversTheFileWithTheUnlockFlagsExchangedAndWithoutCharacters) {
  SaveData d = Progressed();
  d.Characters = {true, true, true};
  d.Guns = {true, false, true, false, true, false, true};
  d.Grenades = 4;  // bought in the store: covered too
  Save(d);

  // Rebuild the covered record from the file alone.
  const std::string text = ReadText(SavePath());
  SaveData covered;
  std::string why;
  ASSERT_TRUE(game::ReadSaveJson(text, covered, why)) << why;
  const std::string stored = *covered.hashOfSaveData;
  covered.hashOfSaveData.reset();
  covered.Characters = SaveData().Characters;
  std::swap(covered.UnlockAllLevels, covered.UnlockAllGuns);
  EXPECT_EQ(stored, Zorn_SaveLoad::HashGenerator(game::WriteSaveJson(covered)));
  std::swap(covered.UnlockAllLevels, covered.UnlockAllGuns);
  EXPECT_NE(stored, Zorn_SaveLoad::HashGenerator(game::WriteSaveJson(covered)));

  // Loading keeps both flags as they were, all seven weapons and the characters.
  StartUp();
  EXPECT_FALSE(Log::Contains(kResetWarning));
  EXPECT_EQ(Content(*SaveData::Instance), Content(d));
  EXPECT_EQ(SaveData::Instance->Grenades, 4);
}

TEST_F(SaveFile, ChangesToCoveredFieldsResetTheProgressAndCharactersPass) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    bool resets;
    std::vector<bool> characters;  // kept characters when the file passes
  };
  const std::vector<Case> cases = {
      {"coins edited", [](Json& j) { j["Coins"] = 99999; }, true, {}},
      {"level edited", [](Json& j) { j["Level"] = 6; }, true, {}},
      {"grenades added", [](Json& j) { j["Grenades"] = 5; }, true, {}},
      {"a weapon made owned", [](Json& j) { j["Guns"][4] = true; }, true, {}},
      {"a weapon added", [](Json& j) { j["Guns"].push_back(false); }, true, {}},
      {"ads removed", [](Json& j) { j["RemoveAds"] = true; }, true, {}},
      {"everything unlocked", [](Json& j) { j["UnlockAll"] = true; }, true, {}},
      {"unlock flags exchanged",
       [](Json& j) {
         const Json levels = j["UnlockAllLevels"];
         j["UnlockAllLevels"] = j["UnlockAllGuns"];
         j["UnlockAllGuns"] = levels;
       },
       true, {}},
      {"digest removed", [](Json& j) { j.erase("hashOfSaveData"); }, true, {}},
      {"digest null", [](Json& j) { j["hashOfSaveData"] = nullptr; }, true, {}},
      {"digest in upper case",
       [](Json& j) {
         std::string h = j["hashOfSaveData"];
         std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
         j["hashOfSaveData"] = h;
       },
       true, {}},
      {"every character owned", [](Json& j) { j["Characters"] = Json::array({true, true, true}); }, false,
       {true, true, true}},
      {"characters left out", [](Json& j) { j.erase("Characters"); }, false, {true, false, false}},
      {"keys in another order",
       [](Json& j) {
         Json reversed = Json::object();
         std::vector<std::string> keys;
         for (const auto& item : j.items()) keys.push_back(item.key());
         for (auto k = keys.rbegin(); k != keys.rend(); ++k) reversed[*k] = j[*k];
         j = reversed;
       },
       false, {true, false, true}},
  };
  for (const Case& c : cases) {
    Save(Progressed());
    Json j = FileJson();
    c.edit(j);
    WriteText(SavePath(), j.dump(2));
    Log::Clear();
    StartUp();
    if (c.resets) {
      ExpectResetToNewGame(c.what);
    } else {
      EXPECT_FALSE(Log::Contains(kResetWarning)) << c.what;
      SaveData expected = Progressed();
      expected.Characters = c.characters;
      EXPECT_EQ(Content(*SaveData::Instance), expected) << c.what;
    }
  }
}

TEST_F(SaveFile, AnUnusableFileIsResetAndKeptBesideIt) {
  const std::string good = [&] {
    Save(Progressed());
    return ReadText(SavePath());
  }();
  // The text to replace must occur in the saved file exactly as written, line breaks and
  // indentation included. Otherwise find returns npos and replace throws std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // The text with a zero byte is given its length of 4, as it would otherwise end at that byte.
  // The level 4294967296 is 2 to the power of 32, which would turn into 0 if it were simply cut to
  // 32 bits, so the range must be checked before the conversion.
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"not text", std::string("\xff\xfe\x00\x01", 4), "not valid JSON"},
      {"a list", "[1, 2, 3]", "expected a JSON object, got array"},
      {"coins as text", replaced("\"Coins\": 1234", "\"Coins\": \"1234\""), "\"Coins\" must be a whole number"},
      {"level beyond 32 bits", replaced("\"Level\": 4", "\"Level\": 4294967296"), "\"Level\" must be a whole number"},
      {"level with a fraction", replaced("\"Level\": 4", "\"Level\": 4.5"), "\"Level\" must be a whole number"},
      {"a weapon as a number", replaced("\"Guns\": [\n    true", "\"Guns\": [\n    1"),
       "\"Guns\" entry 0 must be true or false"},
      {"flag as text", replaced("\"UnlockAll\": false", "\"UnlockAll\": \"no\""), "\"UnlockAll\" must be true or false"},
      {"digest as a number", "{\"Level\": 2, \"hashOfSaveData\": 7}", "\"hashOfSaveData\" must be a string or null"},
  };
  const std::string bad = Path() + ".bad";
  for (const Case& c : cases) {
    // Guards the table: a case whose text equals the good file would test nothing.
    ASSERT_NE(c.text, good) << c.what;
    // The copy from the case before is removed, so finding one afterwards proves that this start
    // made it.
    fs::remove(bad);
    WriteText(SavePath(), c.text);
    Log::Clear();
    StartUp();
    ASSERT_TRUE(fs::exists(bad)) << c.what;
    EXPECT_EQ(ReadText(bad), c.text) << c.what;
    // At least three lines are due: the error, the reset warning and the final load message. The
    // error must come first.
    ASSERT_GE(Log::Lines().size(), 3u) << c.what;
    const engine::LogLine& error = Log::Lines()[0];
    EXPECT_EQ(error.level, LogLevel::Error) << c.what;
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(error.text.rfind("Save file \"" + Path() + "\" cannot be used (", 0), 0u) << error.text;
    EXPECT_NE(error.text.find(c.reason), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("kept as \"" + bad + "\""), std::string::npos) << error.text;
    ExpectResetToNewGame(c.what);
  }
}

TEST_F(SaveFile, AFileTheGameWroteAlwaysPassesItsOwnCheck) {
  // Six bits give 64 combinations: five drive the flags and the sixth the second character. Level,
  // coins and list lengths follow from remainders of the same number, so every run is repeatable.
  for (int bits = 0; bits < 64; ++bits) {
    SaveData d;
    d.RemoveAds = bits & 1;
    d.UnlockAllLevels = bits & 2;
    d.UnlockAllGuns = bits & 4;
    d.UnlockAll = bits & 8;
    d.UnlockAllChar = bits & 16;
    d.Characters = {true, (bits & 32) != 0, true, bits % 3 == 0};
    // Runs from -2 to 8, so it includes levels below the first one.
    d.Level = bits % 11 - 2;
    const int coins[] = {0, 1, -1, INT_MAX, INT_MIN, 50 * bits};
    d.Coins = coins[bits % 6];
    d.Guns.assign(5 + bits % 4, false);
    // Weapon i follows bit i % 6, so in the longer lists weapon 6 repeats bit 0 and weapon 7
    // repeats bit 1.
    for (size_t i = 0; i < d.Guns.size(); ++i) d.Guns[i] = ((bits >> (i % 6)) & 1) != 0;
    Save(d);
    // The comparison uses the record as SaveProgress left it, digest included, and not d. For bits
    // 0 the level in d is -2, which a load would raise to 1, so the records can only agree if
    // saving has already brought it into range.
    const SaveData written = *SaveData::Instance;
    Log::Clear();
    StartUp();
    EXPECT_FALSE(Log::Contains(kResetWarning)) << bits;
    EXPECT_EQ(*SaveData::Instance, written) << bits;
  }
}

TEST_F(SaveFile, ShortListsArePaddedAfterTheCheckOfTheFileAsRead) {
  SaveData d = Progressed();
  d.Guns = {};
  d.Characters = {false, true};
  Save(d);
  const std::string onDisk = ReadText(SavePath());
  StartUp();
  EXPECT_FALSE(Log::Contains(kResetWarning));
  // Padding goes by position from the new game's lists. An empty weapon list takes all five
  // entries, the first one owned, while the two characters keep false and true and gain only the
  // third entry.
  EXPECT_EQ(SaveData::Instance->Guns, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(SaveData::Instance->Characters, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(SaveData::Instance->Coins, 1234);
  // The padding stays in memory and the file keeps its text, unlike a level out of range, which is
  // written back on loading.
  EXPECT_EQ(ReadText(SavePath()), onDisk);
}

TEST_F(SaveFile, WriteFailuresAreReportedAndNothingCrashes) {
  // No record yet: nothing is written.
  Zorn_SaveLoad::SaveProgress();
  EXPECT_FALSE(fs::exists(SavePath()));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "Save file \"" + Path() + "\" not written: there is no save record yet");

  // A folder where the file should be.
  fs::create_directory(SavePath());
  Log::Clear();
  StartUp();
  ASSERT_EQ(Log::Lines().size(), 2u);
  // A folder in the file's place counts as no save, so this is a new game and not an unusable
  // file. The creation message comes before the write error, and the start still goes through.
  EXPECT_EQ(Log::Lines()[0].text, "New Game Creation Successful --> " + Path());
  EXPECT_EQ(Log::Lines()[1].level, LogLevel::Error);
  EXPECT_EQ(Log::Lines()[1].text.rfind("Save file \"" + Path() + "\" not written: cannot replace", 0), 0u)
      << Log::Lines()[1].text;
  EXPECT_TRUE(fs::is_directory(SavePath()));
}

TEST_F(SaveFile, DeleteRemovesTheFileAndIsQuietWithoutOne) {
  Zorn_SaveLoad::DeleteProgress();
  EXPECT_TRUE(Log::Lines().empty());
  StartUp();
  ASSERT_TRUE(fs::exists(SavePath()));
  Zorn_SaveLoad::DeleteProgress();
  EXPECT_FALSE(fs::exists(SavePath()));
  // The main menu's reset: no record, no file, then a start-up writes the new game.
  SaveData::Instance->Coins = 500;
  // The record is dropped before the file is deleted, so the 500 coins exist nowhere when the next
  // start writes its file.
  SaveData::Instance.reset();
  Zorn_SaveLoad::DeleteProgress();
  Log::Clear();
  StartUp();
  EXPECT_EQ(Log::Lines()[0].text, "New Game Creation Successful --> " + Path());
  EXPECT_EQ(FileJson()["Coins"], 0);
}

TEST_F(SaveFile, HostileFilesAreKeptAsideWithAShortErrorAndPlayGoesOn) {
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // The position in the first error can be traced: the opening text takes 9 columns, so the first
  // list starts at column 10. The object is level 1 and that list level 2, which puts level 17,
  // the first one too deep, at column 25. In the second text the number starts at column 11. The
  // last text holds over 2097152 bytes, twice the limit named in its error.
  const Case cases[] = {
      {"a weapon list 70,000 lists deep", "{\"Guns\": " + std::string(70000, '[') + std::string(70000, ']') + "}",
       "values nest deeper than 16 levels at line 1, column 25"},
      {"a level beyond the double range", "{\"Level\": 1e400}", "a number beyond the double range at line 1, column 11"},
      {"a balance of 500,000 letters", "{\"Coins\": \"" + std::string(500000, '9') + "\"}",
       "\"Coins\" must be a whole number in the 32-bit range, got \"9999"},
      {"a file of 2 MB", "{\"RemoveAds\": false" + std::string(2 << 20, ' ') + "}", "more than 1048576"},
  };
  const std::string bad = Path() + ".bad";
  for (const Case& c : cases) {
    fs::remove(bad);
    WriteText(SavePath(), c.text);
    Log::Clear();
    StartUp();
    ASSERT_TRUE(fs::exists(bad)) << c.what;
    // Sizes are compared instead of contents, so a failure does not print megabytes of text.
    EXPECT_EQ(fs::file_size(bad), c.text.size()) << c.what;
    ASSERT_GE(Log::Lines().size(), 3u) << c.what;
    const std::string& error = Log::Lines()[0].text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 300);
    // The message may quote only the start of a bad value; the balance alone is 500,000 characters
    // long.
    EXPECT_LT(error.size(), 400u) << c.what;
    ExpectResetToNewGame(c.what);
  }
}

TEST_F(SaveFile, WritesCutShortByAKillAreCleanedUpAtTheStart) {
  // A process that has ended left a stale temporary; the parent is alive and
  // may be writing. This process has written nothing yet, so one with its id
  // is stale too (an id used again).
  const pid_t ended = fork();
  // The child leaves through _exit, so it runs none of the test's clean-up and does not flush
  // output buffers copied from the parent.
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  int status = 0;
  // Waiting also frees the process id. Until then the ended child still holds it and could pass
  // for a running process.
  waitpid(ended, &status, 0);
  const fs::path dir = SavePath().parent_path();
  // Nothing has been saved yet, so the folder may not exist.
  fs::create_directories(dir);
  const std::string base = SavePath().filename().string();
  // The first two names must go. The other three must stay: one belongs to the living parent, one
  // has no number after ".tmp" and one belongs to a different file. That gives the count of 2 in
  // the log line below.
  for (const std::string& name : {base + ".tmp" + std::to_string(ended), base + ".tmp" + std::to_string(getpid()),
                                  base + ".tmp" + std::to_string(getppid()), base + ".tmpnotapid", std::string("other.json.tmp1")})
    WriteText(dir / name, "{\"Level\": 9");
  StartUp();
  EXPECT_FALSE(fs::exists(dir / (base + ".tmp" + std::to_string(ended))));
  EXPECT_FALSE(fs::exists(dir / (base + ".tmp" + std::to_string(getpid()))));
  EXPECT_TRUE(fs::exists(dir / (base + ".tmp" + std::to_string(getppid()))));
  EXPECT_TRUE(fs::exists(dir / (base + ".tmpnotapid")));
  EXPECT_TRUE(fs::exists(dir / "other.json.tmp1"));
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "Removed 2 unfinished save file(s) beside " + Path()));
}

TEST_F(SaveFile, CoinsSaturateAndOutOfRangeValuesAreBroughtIntoRange) {
  struct Coins {
    int balance;
    long long amount;
    int expected;
  };
  // The first sum is 2147483730, 83 above INT_MAX, so it stops at the limit; 10 - 20 stops at 0.
  // The last amount does not fit an int at all, so the sum has to be formed in the wider type
  // before it is limited.
  for (const Coins& c : {Coins{2147483600, 130, INT_MAX}, Coins{INT_MAX, 1, INT_MAX}, Coins{10, -20, 0},
                         Coins{5, 100, 105}, Coins{0, LLONG_MAX / 2, INT_MAX}}) {
    SaveData d;
    d.Coins = c.balance;
    d.AddCoins(c.amount, "test");
    EXPECT_EQ(d.Coins, c.expected) << c.balance << " + " << c.amount;
  }

  // Files with a good digest and values the game no longer writes (an
  // older build's negative balance, a hand-made digest).
  struct Loaded {
    int level, coins;
    int expectedLevel, expectedCoins;
  };
  for (const Loaded& c : {Loaded{-5, -10, 1, 0}, Loaded{2000000000, 7, SaveData::kMaxLevel, 7},
                          Loaded{0, INT_MIN, 1, 0}}) {
    SaveData::Instance = std::make_unique<SaveData>(Progressed());
    SaveData::Instance->Level = c.level;
    SaveData::Instance->Coins = c.coins;
    // The digest is made by hand after both fields are set, and the file is written without
    // SaveProgress, which would bring the values into range first. The file therefore passes the
    // check with its odd values in place.
    SaveData::Instance->hashOfSaveData = Zorn_SaveLoad::HashGenerator(Zorn_SaveLoad::SaveObjectJSON());
    WriteText(SavePath(), game::WriteSaveJson(*SaveData::Instance));
    Log::Clear();
    StartUp();
    EXPECT_FALSE(Log::Contains(kResetWarning)) << c.level;
    EXPECT_EQ(SaveData::Instance->Level, c.expectedLevel) << c.level;
    EXPECT_EQ(SaveData::Instance->Coins, c.expectedCoins) << c.level;
    // The weapons are still there, so the values were corrected one by one and the progress was
    // not reset.
    EXPECT_EQ(SaveData::Instance->Guns, Progressed().Guns) << c.level;
    // The file now holds the values in range, and passes its own check.
    EXPECT_EQ(FileJson()["Level"], c.expectedLevel);
    Log::Clear();
    StartUp();
    EXPECT_FALSE(Log::Contains(kResetWarning)) << c.level;
  }
}
