#pragma once
// The persistent progress record and the one writer and reader of its JSON
// text. The save file (see zorn_save_load.h) and the digested text both come
// from WriteSaveJson, so a file that the game wrote always passes its own
// check.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SaveData {
  // Lengths of the new-game ownership lists; the selection screens list no
  // more entries than these.
  static constexpr size_t kNewGameGuns = 5;
  static constexpr size_t kNewGameCharacters = 3;

  // Loaded values beyond these are clamped: the game never writes them.
  static constexpr int kMaxLevel = 1000;

  // The current record, shared by every scene. Absent until the first scene
  // start-up creates it; replaced, not edited, when progress is reset.
  static std::unique_ptr<SaveData> Instance;
  // Tests run in one process: makes Instance absent again.
  static void ResetForTests() { Instance.reset(); }

  // Fields in declaration order, which is also the order of the file's keys.
  bool RemoveAds = false;
  int Level = 1;                 // highest level unlocked, from 1
  int Coins = 0;
  std::vector<bool> Guns;        // entry i: weapon i of the weapon selection is owned
  std::vector<bool> Characters;  // entry i: character i of the character selection is owned
  bool UnlockAllLevels = false;
  bool UnlockAllGuns = false;
  bool UnlockAll = false;
  bool UnlockAllChar = false;
  int Grenades = 0;              // bought in the coin store, handed over at the next level start; in the file when not 0
  std::optional<std::string> hashOfSaveData;  // 64 lowercase hex digits; written as null when absent

  // The new game: level 1, no coins, the first weapon and character owned.
  SaveData();
  // The new game, then these values; Characters keeps its new-game list and
  // the digest stays absent.
  SaveData(bool ads, int levels, int coins, std::vector<bool> guns, bool alllevels, bool allguns, bool unlockall,
           bool unlockallchar);

  // Every change of the coins goes through here, saying why ("level_reward",
  // "rewarded_video", ...), so the run trace shows it. The caller saves.
  void SetCoins(int value, std::string_view cause);
  // Adds to the balance (through SetCoins), saturating at 0 and at the
  // largest int instead of wrapping.
  void AddCoins(long long amount, std::string_view cause);
  // Pays `price` out of the balance (through SetCoins); refused, with
  // nothing changed, when the price is negative or more than the balance.
  bool SpendCoins(int price, std::string_view cause);
  // What the coin store can sell: the item keys that grant something kept here.
  static bool IsStockKey(std::string_view itemKey);
  // Adds `amount` of the store item `itemKey` (saturating at the largest
  // int, never below 0), traced; false for a key that grants nothing. The
  // caller saves.
  bool AddStock(std::string_view itemKey, int amount);
  // Brings Level, Coins and Grenades into their ranges; true when something changed.
  bool ClampValues();

  bool operator==(const SaveData&) const = default;
};

// Indented JSON of the record, keys in declaration order.
std::string WriteSaveJson(const SaveData& data);

// The size and nesting limits of a save file: far above what the game writes.
inline constexpr size_t kMaxSaveBytes = size_t{1} << 20;
inline constexpr int kMaxSaveDepth = 16;

// Reads JSON text into `into`, overwriting the fields the text contains; a
// field it lacks keeps its value, a key it does not know is ignored. False,
// with `why` set and `into` untouched, when the text is not a JSON object or
// a field has the wrong JSON type (or a number out of range).
bool ReadSaveJson(std::string_view text, SaveData& into, std::string& why);

}  // namespace game
