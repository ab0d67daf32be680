#pragma once
// The key-value preference store: integer, float and string keys, kept as
// "prefs.json" in the data folder and written (atomically) on every change.
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";  // in the data folder
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Forget what was read so the next access reads the file again (a new data folder).
  static void Reload();
};

}  // namespace engine
