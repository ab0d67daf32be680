#include "engine/core/trace.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/log.h"

namespace engine::trace {

namespace detail {
bool g_on = false;
bool g_inputEdges = false;
}  // namespace detail

namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Sink {
  int fd = -1;
  bool ownsFd = false;
  std::string path;
  // Lines of the frame not yet written out. Made once when the trace opens,
  // so a crash handler can write it without looking at anything that moves.
  std::unique_ptr<char[]> buffer;
  std::string line;  // the line being formatted; keeps its capacity
  uint64_t frame = 0;
  double time = 0;
  std::string stopKind;
  bool stopRequested = false;
  bool writing = false;  // inside Write: a log line raised meanwhile is not mirrored
  // Holds the earlier actions in the order of kCrashSignals; the install, remove and crash code
  // all index the two arrays together.
  struct sigaction previous[std::size(kCrashSignals)] = {};
  bool handlersInstalled = false;
};

Sink& S() {
  static Sink s;
  return s;
}

// What the sink holds for the crash handler (plain values, read with no lock).
std::atomic<int> g_crashFd{-1};
std::atomic<char*> g_crashBuffer{nullptr};
std::atomic<size_t> g_used{0};  // bytes of the buffer holding complete lines
// Bytes of the trace file known to end with a whole line, and whether the
// file is ours to cut back to it (a file the trace opened, not stdout).
std::atomic<long long> g_committed{0};
std::atomic<bool> g_cuttable{false};

void UpdateOn() {
  const Sink& s = S();
  // A watched kind alone also turns tracing on, since Write must be reached to notice it.
  detail::g_on = s.fd >= 0 || !s.stopKind.empty();
}

// ---- JSON text ----

void AppendEscaped(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Plain characters go in runs.
    size_t run = i;
    while (run < n && p[run] >= 0x20 && p[run] < 0x7f && p[run] != '"' && p[run] != '\\') ++run;
    if (run > i) {
      out.append(text.data() + i, run - i);
      i = run;
      if (i == n) break;
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7f) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence is copied; anything else becomes U+FFFD
    // so that every line stays valid JSON.
    size_t len = 0;
    uint32_t cp = 0;
    if ((c & 0xe0) == 0xc0) len = 2, cp = c & 0x1f;
    else if ((c & 0xf0) == 0xe0) len = 3, cp = c & 0x0f;
    else if ((c & 0xf8) == 0xf0) len = 4, cp = c & 0x07;
    // The bytes C3 A9 have length 2 and decode to (0x03 << 6) | 0x29 = 0xE9. A stray continuation
    // byte leaves len at 0, and a sequence cut off by the end of the text fails the bounds test.
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xc0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i + k] & 0x3f);
    }
    if (ok) {
      static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      // Rejects overlong forms, surrogates and values beyond Unicode's range. C0 80, for example,
      // decodes to 0, below the two-byte minimum of 0x80.
      ok = cp >= kMin[len] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
    }
    if (ok) {
      out.append(text.data() + i, len);
      i += len;
    } else {
      out += "\xef\xbf\xbd";
      // Only one byte is skipped, so a valid character right after a broken lead byte is kept: E2
      // 41 becomes U+FFFD followed by A.
      ++i;
    }
  }
}

void AppendText(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

template <class T>
void AppendNumber(std::string& out, T v) {
  char digits[64];
  // For floating-point values this gives the shortest text that reads back as the same value of
  // type T. A float 0.1f is therefore written as 0.1, not with the extra digits it would show as a
  // double.
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, r.ptr);
}

template <class T>
void AppendReal(std::string& out, T v) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  AppendNumber(out, v);
}

// Seconds with at most four decimals: enough to tell frames apart at 300
// frames per second and short to read.
void AppendSeconds(std::string& out, double t) {
  if (!std::isfinite(t)) {
    out += "null";
    return;
  }
  char digits[64];
  auto r = std::to_chars(digits, digits + sizeof digits, t, std::chars_format::fixed, 4);
  // Trailing zeros go first, then a bare point: 2.5000 becomes 2.5 and 3.0000 becomes 3.
  char* end = r.ptr;
  while (end > digits && end[-1] == '0') --end;
  if (end > digits && end[-1] == '.') --end;
  // A tiny negative time such as -0.00001 rounds to -0.0000 and is trimmed to -0; it is written as
  // 0.
  if (end - digits == 2 && digits[0] == '-' && digits[1] == '0') {
    digits[0] = '0';
    end = digits + 1;
  }
  out.append(digits, end);
}

void AppendField(std::string& out, const Field& f) {
  out += ',';
  AppendText(out, f.key());
  out += ':';
  switch (f.type()) {
    case Field::Type::Int: AppendNumber(out, f.asInt()); break;
    case Field::Type::Uint: AppendNumber(out, f.asUint()); break;
    case Field::Type::Float: AppendReal(out, f.asFloat()); break;
    case Field::Type::Double: AppendReal(out, f.asDouble()); break;
    case Field::Type::Bool: out += f.asBool() ? "true" : "false"; break;
    case Field::Type::Text: AppendText(out, f.asText()); break;
  }
}

// ---- writing out ----

// Writes all of [data, data + n) (whole lines); false with errno set on
// failure. A write cut short (a full disk) leaves the file ending with the
// last whole line it took, so the file stays valid JSON lines. Only
// async-signal-safe calls: the signal handlers write through here too.
bool WriteLines(int fd, const char* data, size_t n) {
  const char* const begin = data;
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int err = w == 0 ? ENOSPC : errno;
      const char* end = data;
      while (end > begin && end[-1] != '\n') --end;
      const long long whole = g_committed.load() + (end - begin);
      if (g_cuttable.load() && end != data) (void)::ftruncate(fd, static_cast<off_t>(whole));
      g_committed.store(whole);
      errno = err;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  g_committed.store(g_committed.load() + (data - begin));
  return true;
}

void StopWriting();

// The trace could not be written: one error, tracing stops, the run goes on.
void WriteFailed(int err) {
  Sink& s = S();
  // StopWriting clears the path, so it is copied for the message. Logging comes last, when fd is
  // already -1 and a trace line raised by the log call cannot reach the failed file.
  const std::string path = s.path;
  StopWriting();
  Log::Error("Trace file \"" + path + "\" not written: " + std::strerror(err) + "; the trace stops here");
}

bool Flush() {
  Sink& s = S();
  const size_t n = g_used.load();
  if (s.fd < 0 || n == 0) return true;
  if (!WriteLines(s.fd, s.buffer.get(), n)) {
    WriteFailed(errno);
    return false;
  }
  g_used.store(0);
  return true;
}

void CrashHandler(int sig) {
  // Only async-signal-safe calls: write out the complete lines, then die of
  // the same signal with the handler that was there before.
  WriteOutFromSignal();
  for (size_t i = 0; i < std::size(kCrashSignals); ++i)
    if (kCrashSignals[i] == sig) sigaction(sig, &S().previous[i], nullptr);
  raise(sig);
}

void InstallCrashHandlers() {
  Sink& s = S();
  if (s.handlersInstalled) return;
  struct sigaction sa = {};
  sa.sa_handler = CrashHandler;
  sigemptyset(&sa.sa_mask);
  // SA_NODEFER leaves the signal unblocked inside the handler, so raise takes effect there at
  // once. SA_RESETHAND restores the default action on entry, so a second fault of the same kind in
  // the handler does not loop.
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &s.previous[i]);
  s.handlersInstalled = true;
}

void RemoveCrashHandlers() {
  Sink& s = S();
  if (!s.handlersInstalled) return;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &s.previous[i], nullptr);
  s.handlersInstalled = false;
}

void StopWriting() {
  Sink& s = S();
  RemoveCrashHandlers();
  g_crashFd.store(-1);
  g_cuttable.store(false);
  g_crashBuffer.store(nullptr);
  if (s.ownsFd && s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  s.ownsFd = false;
  g_used.store(0);
  s.buffer.reset();
  s.path.clear();
  UpdateOn();
}

}  // namespace

void WriteOutFromSignal() {
  const int fd = g_crashFd.load();
  const char* buf = g_crashBuffer.load();
  if (fd < 0 || !buf) return;
  const size_t n = g_used.load();
  if (n > 0 && WriteLines(fd, buf, n)) g_used.store(0);
}

void detail::Write(Kind kind, std::initializer_list<Field> fields) {
  Sink& s = S();
  if (s.writing) return;
  if (!s.stopRequested && !s.stopKind.empty() && s.stopKind == kind.name) s.stopRequested = true;
  if (s.fd < 0) return;
  s.writing = true;
  std::string& line = s.line;
  line.clear();
  line += "{\"frame\":";
  AppendNumber(line, s.frame);
  line += ",\"t\":";
  AppendSeconds(line, s.time);
  line += ",\"kind\":";
  AppendText(line, kind.name);
  for (const Field& f : fields) AppendField(line, f);
  line += "}\n";
  bool ok = true;
  if (g_used.load() + line.size() > kBufferSize) ok = Flush();
  if (ok && line.size() > kBufferSize) {
    if (!WriteLines(s.fd, line.data(), line.size())) WriteFailed(errno);
  } else if (ok) {
    const size_t at = g_used.load();
    std::memcpy(s.buffer.get() + at, line.data(), line.size());
    g_used.store(at + line.size());
  }
  s.writing = false;
}

bool Open(const std::string& path, std::string* error) {
  Close();
  Sink& s = S();
  int fd = -1;
  if (path == "-") {
    fd = STDOUT_FILENO;
  } else {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (error) *error = "Trace file \"" + path + "\" cannot be written: " + std::strerror(errno);
      return false;
    }
  }
  s.fd = fd;
  s.ownsFd = path != "-";
  g_committed.store(0);
  g_cuttable.store(s.ownsFd);
  s.path = path;
  s.buffer = std::make_unique<char[]>(kBufferSize);
  g_used.store(0);
  s.line.reserve(4096);
  s.frame = 0;
  s.time = 0;
  g_crashBuffer.store(s.buffer.get());
  g_crashFd.store(fd);
  InstallCrashHandlers();
  UpdateOn();
  return true;
}

void Close() {
  Sink& s = S();
  // When Flush fails it has already gone through StopWriting, so that is called here only on
  // success.
  if (s.fd >= 0 && Flush()) StopWriting();
  s.stopKind.clear();
  s.stopRequested = false;
  detail::g_inputEdges = false;
  UpdateOn();
}

bool IsOpen() { return S().fd >= 0; }

void StopOn(std::string_view kind) {
  Sink& s = S();
  s.stopKind = std::string(kind);
  s.stopRequested = false;
  UpdateOn();
}

bool StopRequested() { return S().stopRequested; }

void SetInputEdges(bool on) { detail::g_inputEdges = on; }

void BeginFrame(uint64_t frame, double unscaledTime) {
  if (!detail::g_on) return;
  Sink& s = S();
  // Lines written after Open but before the first call here carry frame 0 and time 0.
  s.frame = frame;
  s.time = unscaledTime;
}

void EndFrame() {
  if (detail::g_on) Flush();
}

}  // namespace engine::trace
