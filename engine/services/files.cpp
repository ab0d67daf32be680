#include "engine/services/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error) {
  std::error_code ec;
  // A failure here is not reported on its own: the folder is then missing, and the open below
  // fails with a message.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // The temporary sits in the target's own folder because rename can replace a file in one step
  // only within a file system. Process 412 writing prefs.json uses prefs.json.tmp412.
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
      // The signal came before any byte was taken, so the same bytes are tried again.
      if (errno == EINTR) continue;
      SetError(error, "cannot write \"" + tmp.string() + "\": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next turn offers the
    // remaining 5904.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Close whatever fsync said, so a failed write never leaks the descriptor.
  const bool synced = ::fsync(fd) == 0;
  // close can overwrite errno, so the reason fsync failed is saved first. If fsync succeeded, the
  // message uses the errno left by close.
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

std::optional<std::string> ReadFile(const fs::path& path, std::string* error, size_t maxBytes) {
  const std::string shown = "\"" + path.string() + "\"";
  // Opened first and checked on the descriptor, so what is checked is what is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test below
  // then turns such a file down.
  if (fd < 0) {
    SetError(error, "cannot read " + shown + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetError(error, "cannot read " + shown + ": not a regular file");
    return std::nullopt;
  }
  // Tested before the reserve, so an oversized file costs no memory. A file of exactly maxBytes is
  // accepted.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    SetError(error, "cannot read " + shown + ": " + std::to_string(st.st_size) + " bytes, more than " +
                        std::to_string(maxBytes));
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      SetError(error, "cannot read " + shown + ": " + std::strerror(err));
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      SetError(error, "cannot read " + shown + ": more than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    text.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Must not run while this process is writing `path`: a temporary carrying its own pid counts as a
// leftover and is removed.
int RemoveStaleTemporaries(const fs::path& path) {
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = path.filename().string() + ".tmp";
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep stol and the cast in range, since 999999999 fits in 32 bits.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Signal 0 only asks whether the process exists, and EPERM means it does but belongs to
    // another user. Pid 0 is kept away from kill, where it would mean the caller's own process
    // group.
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // A live process other than this one may be writing it right now.
    if (pid != ::getpid() && pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
    // A separate error code, so one file that cannot be removed does not end the loop, which stops
    // on `ec`.
    std::error_code rec;
    if (it->is_regular_file(rec) && fs::remove(it->path(), rec)) ++removed;
  }
  return removed;
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsInFolder(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path d = fs::weakly_canonical(folder, ec);
  if (ec || d.empty()) return false;
  auto q = p.begin();
  for (auto r = d.begin(); r != d.end(); ++r, ++q) {
    if (r->empty()) continue;  // a trailing separator
    if (q == p.end() || *q != *r) return false;
  }
  return true;
}

bool DeleteFile(const fs::path& path, std::string* error) {
  std::error_code ec;
  // Removing a file that does not exist sets no error, so deleting twice succeeds both times.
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
