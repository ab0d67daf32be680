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
// A regular file of at most `maxBytes`; anything else (a folder, a device, a
// file too large) is refused with the reason in `error`.
inline constexpr size_t kMaxReadBytes = size_t{64} << 20;
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxReadBytes);
bool FileExists(const std::filesystem::path& path);
// Whether `path` lies in `folder` (or is it), once links, "." and ".." of
// both are resolved; the path need not exist.
bool IsInFolder(const std::filesystem::path& path, const std::filesystem::path& folder);
bool DeleteFile(const std::filesystem::path& path, std::string* error = nullptr);
// Removes what writes of `path` that were cut short left behind: files named
// "<path>.tmp<pid>" (WriteFileAtomic's pattern) whose process is gone.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);
// Moves a file aside (e.g. a damaged save) without losing it.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

}  // namespace engine
