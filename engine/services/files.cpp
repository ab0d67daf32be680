#include "engine/services/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot write \"" + tmp.string() + "\": " + std::strerror(errno));
    return false;
  }
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot write \"" + tmp.string() + "\": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Close whatever fsync said, so a failed write never leaks the descriptor.
  const bool synced = ::fsync(fd) == 0;
  const int syncErr = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    SetError(error, "cannot flush \"" + tmp.string() + "\": " + std::strerror(synced ? errno : syncErr));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    SetError(error, "cannot replace \"" + path.string() + "\": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot read \"" + path.string() + "\"");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    SetError(error, "cannot read \"" + path.string() + "\"");
    return std::nullopt;
  }
  return ss.str();
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DeleteFile(const fs::path& path, std::string* error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    SetError(error, "cannot delete \"" + path.string() + "\": " + ec.message());
    return false;
  }
  return true;
}

bool RenameFile(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    SetError(error, "cannot move \"" + from.string() + "\" to \"" + to.string() + "\": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
