#pragma once
// The save file "SavedGame.json" in the application's data folder: the
// indented JSON of SaveData::Instance, guarded by a SHA-256 digest of the
// digest copy (see SaveObjectCreator), so a file changed by hand resets the
// progress.
//
// Every change of progress: change SaveData::Instance, then SaveProgress().
// Writes are atomic (a temporary file, then a rename), so a crash during a
// save leaves the previous file whole.
#include <string>
#include <string_view>

#include "framework/save_data.h"

namespace game {

class Zorn_SaveLoad {
 public:
  static constexpr const char* kFileName = "SavedGame.json";
  // Where an unreadable file is kept when it is replaced by a new game.
  static constexpr const char* kBadFileSuffix = ".bad";

  static std::string GetSavePath();
  // The record that the digest covers: SaveData::Instance with its
  // UnlockAllLevels and UnlockAllGuns values exchanged, the new-game
  // Characters list and no digest. Stored files depend on the exchange.
  static SaveData SaveObjectCreator();
  // The digested text: the JSON of a fresh digest copy.
  static std::string SaveObjectJSON();
  // SHA-256 of the bytes of `saveContent`, as 64 lowercase hex digits.
  static std::string HashGenerator(std::string_view saveContent);

  // Stores the digest in SaveData::Instance and writes the whole file.
  static void SaveProgress();
  // With SaveData::Instance set to a new-game record by the caller: writes
  // the new game when there is no file, else reads it, checks the digest and
  // resets the progress on a mismatch. A file that cannot be read or is not
  // valid save JSON is reset the same way and kept as "SavedGame.json.bad".
  static void LoadProgress();
  // Deletes the file if it exists.
  static void DeleteProgress();

 private:
  static void ResetProgress();
};

}  // namespace game
