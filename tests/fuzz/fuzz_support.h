#pragma once
// Shared set-up of the fuzz targets: a quiet log kept small, and a private
// folder (in memory where the machine has one) for targets that need files.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzzsupport {

inline void QuietLog() {
  engine::Log::SetEcho(false);
  engine::Log::SetCapacity(64);
}

// Removed again when the target ends.
inline std::filesystem::path PrivateFolder(const char* name) {
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  static Folder folder{base / ("zorn-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))};
  std::filesystem::create_directories(folder.path, ec);
  return folder.path;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Fails loudly: libFuzzer keeps the input that got here.
#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

}  // namespace fuzzsupport
