#pragma once
// File access for the engine and the game. Every write goes through
// WriteFileAtomic: a temporary file beside the target, flushed, then renamed
// over it, so a crash never leaves half a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);
bool FileExists(const std::filesystem::path& path);
bool DeleteFile(const std::filesystem::path& path, std::string* error = nullptr);
// Moves a file aside (e.g. a damaged save) without losing it.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

}  // namespace engine
