#include "framework/save_data.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "framework/trace_kinds.h"

namespace game {

using OrderedJson = nlohmann::ordered_json;

std::unique_ptr<SaveData> SaveData::Instance;

void SaveData::SetCoins(int value, std::string_view cause) {
  // Emitted before the assignment, while Coins still holds the old balance.
  engine::trace::Emit(kinds::Coins, {{"old", Coins}, {"new", value}, {"cause", cause}});
  Coins = value;
}

SaveData::SaveData() : Guns(kNewGameGuns, false), Characters(kNewGameCharacters, false) {
  Guns[0] = true;
  Characters[0] = true;
}

// Runs the new-game constructor first, then overwrites all but Characters and the digest. The bool
// parameters sit side by side, so exchanging two of them at a call still compiles and changes the
// record without a warning.
SaveData::SaveData(bool ads, int levels, int coins, std::vector<bool> guns, bool alllevels, bool allguns,
                   bool unlockall, bool unlockallchar)
    : SaveData() {
  Level = levels;
  Coins = coins;
  Guns = std::move(guns);
  RemoveAds = ads;
  UnlockAllLevels = alllevels;
  UnlockAllGuns = allguns;
  UnlockAll = unlockall;
  UnlockAllChar = unlockallchar;
}

void SaveData::AddCoins(long long amount, std::string_view cause) {
  // The sum is formed in long long because an int sum could overflow before the clamp. With 10
  // coins, an amount of -25 gives -15 and stores 0; 2147483640 plus 100 stores 2147483647.
  SetCoins(static_cast<int>(std::clamp(static_cast<long long>(Coins) + amount, 0LL, static_cast<long long>(INT_MAX))),
           cause);
}

bool SaveData::SpendCoins(int price, std::string_view cause) {
  if (price < 0 || Coins < price) return false;
  SetCoins(Coins - price, cause);
  return true;
}

bool SaveData::IsStockKey(std::string_view itemKey) { return itemKey == "Grenades"; }

bool SaveData::AddStock(std::string_view itemKey, int amount) {
  if (!IsStockKey(itemKey)) return false;
  const long long now = std::clamp<long long>(static_cast<long long>(Grenades) + amount, 0, INT_MAX);
  Grenades = static_cast<int>(now);
  engine::trace::Emit(kinds::Stock, {{"item", itemKey}, {"op", "bought"}, {"amount", amount}, {"held", Grenades}});
  return true;
}

bool SaveData::ClampValues() {
  const SaveData before = *this;
  Level = std::clamp(Level, 1, kMaxLevel);
  Coins = std::max(Coins, 0);
  Grenades = std::max(Grenades, 0);
  return !(before == *this);
}

namespace {
using engine::JsonExcerpt;

OrderedJson BoolArray(const std::vector<bool>& v) {
  OrderedJson a = OrderedJson::array();
  for (bool b : v) a.push_back(b);
  return a;
}

// Each reader leaves `out` alone when the key is absent.
bool ReadBool(const OrderedJson& j, const char* key, bool& out, std::string& why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) {
    why = std::string("\"") + key + "\" must be true or false, got " + JsonExcerpt(*it);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadInt(const OrderedJson& j, const char* key, int& out, std::string& why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // Whole numbers only, written with or without a fraction part, in the 32-bit range.
  double value = 0;
  // The unsigned test has to come first, because is_number_integer also holds for unsigned values:
  // 18446744073709551615 read as long long would turn into -1 and pass. A double holds each 32-bit
  // integer exactly, so one check serves all three kinds.
  if (it->is_number_unsigned()) value = static_cast<double>(it->get<unsigned long long>());
  else if (it->is_number_integer()) value = static_cast<double>(it->get<long long>());
  else if (it->is_number_float()) value = it->get<double>();
  // The range is tested before the cast, since converting an out-of-range double to int32_t is
  // undefined. 3.0 is read as 3, 3.5 fails because it truncates to 3, and a non-number fails at
  // is_number.
  const bool whole = it->is_number() && value >= INT32_MIN && value <= INT32_MAX &&
                     value == static_cast<double>(static_cast<int32_t>(value));
  if (!whole) {
    why = std::string("\"") + key + "\" must be a whole number in the 32-bit range, got " + JsonExcerpt(*it);
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool ReadBoolArray(const OrderedJson& j, const char* key, std::vector<bool>& out, std::string& why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) {
    why = std::string("\"") + key + "\" must be a list of true/false, got " + JsonExcerpt(*it);
    return false;
  }
  // Collected in a local list, so a wrong entry halfway leaves `out` as it was. An empty list is
  // accepted and replaces the old one.
  std::vector<bool> v;
  v.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const OrderedJson& e = (*it)[i];
    if (!e.is_boolean()) {
      why = std::string("\"") + key + "\" entry " + std::to_string(i) + " must be true or false, got " + JsonExcerpt(e);
      return false;
    }
    v.push_back(e.get<bool>());
  }
  out = std::move(v);
  return true;
}

bool ReadOptionalString(const OrderedJson& j, const char* key, std::optional<std::string>& out, std::string& why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // An explicit null clears the value, unlike an absent key; WriteSaveJson writes null for an
  // absent digest.
  if (it->is_null()) {
    out.reset();
    return true;
  }
  if (!it->is_string()) {
    why = std::string("\"") + key + "\" must be a string or null, got " + JsonExcerpt(*it);
    return false;
  }
  out = it->get<std::string>();
  return true;
}
}  // namespace

std::string WriteSaveJson(const SaveData& d) {
  OrderedJson j = OrderedJson::object();
  j["RemoveAds"] = d.RemoveAds;
  j["Level"] = d.Level;
  j["Coins"] = d.Coins;
  j["Guns"] = BoolArray(d.Guns);
  j["Characters"] = BoolArray(d.Characters);
  j["UnlockAllLevels"] = d.UnlockAllLevels;
  j["UnlockAllGuns"] = d.UnlockAllGuns;
  j["UnlockAll"] = d.UnlockAll;
  j["UnlockAllChar"] = d.UnlockAllChar;
  // Written only when some are held, so a save without any is the very text
  // (and digest) that builds before the store sold them wrote.
  if (d.Grenades != 0) j["Grenades"] = d.Grenades;
  j["hashOfSaveData"] = d.hashOfSaveData ? OrderedJson(*d.hashOfSaveData) : OrderedJson(nullptr);
  // Strings only ever come from the parser (valid UTF-8) or the digest, so
  // the replacing handler never changes a byte; it only rules out a throw.
  return j.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

bool ReadSaveJson(std::string_view text, SaveData& into, std::string& why) {
  OrderedJson j;
  engine::JsonLimits limits;
  limits.maxBytes = kMaxSaveBytes;
  limits.maxDepth = kMaxSaveDepth;
  if (!engine::ParseJsonText(text, j, why, limits)) return false;
  if (!j.is_object()) {
    why = "expected a JSON object, got " + std::string(j.type_name());
    return false;
  }
  SaveData d = into;
  const bool ok = ReadBool(j, "RemoveAds", d.RemoveAds, why) && ReadInt(j, "Level", d.Level, why) &&
                  ReadInt(j, "Coins", d.Coins, why) && ReadBoolArray(j, "Guns", d.Guns, why) &&
                  ReadBoolArray(j, "Characters", d.Characters, why) &&
                  ReadBool(j, "UnlockAllLevels", d.UnlockAllLevels, why) &&
                  ReadBool(j, "UnlockAllGuns", d.UnlockAllGuns, why) && ReadBool(j, "UnlockAll", d.UnlockAll, why) &&
                  ReadBool(j, "UnlockAllChar", d.UnlockAllChar, why) && ReadInt(j, "Grenades", d.Grenades, why) &&
                  ReadOptionalString(j, "hashOfSaveData", d.hashOfSaveData, why);
  if (!ok) return false;
  into = std::move(d);
  return true;
}

}  // namespace game
