#include "framework/zorn_save_load.h"

#include <openssl/evp.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/files.h"
#include "framework/trace_kinds.h"

namespace game {

using engine::Log;

namespace {
std::filesystem::path SavePath() { return engine::Application::dataPath() / Zorn_SaveLoad::kFileName; }

// The path in the trace is relative to the data folder, so that runs in
// different folders write the same trace.
void TraceSave(const char* op, const char* outcome, std::string_view error = {}) {
  if (error.empty())
    engine::trace::Emit(kinds::Save, {{"op", op}, {"path", Zorn_SaveLoad::kFileName}, {"outcome", outcome}});
  else
    engine::trace::Emit(kinds::Save,
                        {{"op", op}, {"path", Zorn_SaveLoad::kFileName}, {"outcome", outcome}, {"error", error}});
}

// Lists shorter than the selection screens need are padded with false; the
// first entry of an empty list stays owned, as in a new game.
void PadOwnership(std::vector<bool>& list, size_t length) {
  const bool wasEmpty = list.empty();
  if (list.size() < length) list.resize(length, false);
  if (wasEmpty && !list.empty()) list[0] = true;
}
}  // namespace

std::string Zorn_SaveLoad::GetSavePath() { return SavePath().string(); }

SaveData Zorn_SaveLoad::SaveObjectCreator() {
  if (!SaveData::Instance) return SaveData();
  const SaveData& d = *SaveData::Instance;
  // The two unlock flags go in exchanged on purpose: the files that the game
  // writes carry the digest of exactly this record.
  SaveData copy(d.RemoveAds, d.Level, d.Coins, d.Guns, d.UnlockAllGuns, d.UnlockAllLevels, d.UnlockAll,
                d.UnlockAllChar);
  copy.Grenades = d.Grenades;  // what was bought is covered by the digest too
  return copy;
}

std::string Zorn_SaveLoad::SaveObjectJSON() { return WriteSaveJson(SaveObjectCreator()); }

std::string Zorn_SaveLoad::HashGenerator(std::string_view saveContent) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
      length != 32) {
    Log::Error("SHA-256 digest of the save data could not be computed");
    return {};
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex(2 * length, '0');
  for (unsigned int i = 0; i < length; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0x0f];
  }
  return hex;
}

void Zorn_SaveLoad::SaveProgress() {
  if (!SaveData::Instance) {
    TraceSave("write", "failed", "there is no save record yet");
    Log::Error("Save file \"" + GetSavePath() + "\" not written: there is no save record yet");
    return;
  }
  SaveData& d = *SaveData::Instance;
  // What is written is always what a load accepts unchanged.
  d.ClampValues();
  const std::string digest = HashGenerator(SaveObjectJSON());
  if (digest.empty()) {
    // A file without its digest would reset all progress at the next start:
    // keep the last good file instead.
    TraceSave("write", "failed", "the digest could not be computed");
    Log::Error("Save file \"" + GetSavePath() + "\" not written: the digest could not be computed");
    return;
  }
  d.hashOfSaveData = digest;
  std::string why;
  if (!engine::WriteFileAtomic(SavePath(), WriteSaveJson(d), &why)) {
    TraceSave("write", "failed", why);
    Log::Error("Save file \"" + GetSavePath() + "\" not written: " + why);
  } else {
    TraceSave("write", "written");
  }
}

void Zorn_SaveLoad::DeleteProgress() {
  const std::filesystem::path path = SavePath();
  if (!engine::FileExists(path)) return;
  std::string why;
  if (!engine::DeleteFile(path, &why)) Log::Error("Save file not deleted: " + why);
}

void Zorn_SaveLoad::ResetProgress() {
  SaveData::Instance = std::make_unique<SaveData>();
  DeleteProgress();
  SaveProgress();
  Log::Warning("Save file modification detected, Resetting your progress !");
}

void Zorn_SaveLoad::LoadProgress() {
  if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
  const std::filesystem::path path = SavePath();
  const std::string shown = path.string();
  if (const int stale = engine::RemoveStaleTemporaries(path); stale > 0)
    Log::Info("Removed " + std::to_string(stale) + " unfinished save file(s) beside " + shown);
  if (!engine::FileExists(path)) {
    TraceSave("load", "new_game");
    Log::Info("New Game Creation Successful --> " + shown);
    SaveProgress();
    return;
  }

  std::string why;
  const auto text = engine::ReadFile(path, &why, kMaxSaveBytes);
  SaveData loaded = *SaveData::Instance;
  if (!text || !ReadSaveJson(*text, loaded, why)) {
    // Unusable: keep it aside so nothing is silently destroyed, then start over.
    TraceSave("reset", "unusable", why);
    const std::string kept = shown + kBadFileSuffix;
    std::string moveWhy;
    if (engine::RenameFile(path, kept, &moveWhy))
      Log::Error("Save file \"" + shown + "\" cannot be used (" + why + "); kept as \"" + kept + "\"");
    else
      Log::Error("Save file \"" + shown + "\" cannot be used (" + why + "), and keeping it failed: " + moveWhy);
    ResetProgress();
  } else {
    *SaveData::Instance = std::move(loaded);
    const std::string digest = HashGenerator(SaveObjectJSON());
    if (!SaveData::Instance->hashOfSaveData || *SaveData::Instance->hashOfSaveData != digest) {
      TraceSave("reset", "modified");
      ResetProgress();
    } else {
      TraceSave("load", "loaded");
      PadOwnership(SaveData::Instance->Guns, SaveData::kNewGameGuns);
      PadOwnership(SaveData::Instance->Characters, SaveData::kNewGameCharacters);
      const SaveData before = *SaveData::Instance;
      if (SaveData::Instance->ClampValues()) {
        Log::Warning("Save file \"" + shown + "\": Level " + std::to_string(before.Level) + " and Coins " +
                     std::to_string(before.Coins) + " brought into range as " +
                     std::to_string(SaveData::Instance->Level) + " and " + std::to_string(SaveData::Instance->Coins));
        SaveProgress();
      }
    }
  }
  Log::Info("Game Load Successful --> " + shown);
}

}  // namespace game
