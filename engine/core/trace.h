#pragma once
// The run trace: a machine-readable record of what happened in a run, one
// JSON object per line:
//
//   {"frame":412,"t":6.8667,"kind":"coins","old":100,"new":560,"cause":"level_reward"}
//
// `frame` and `t` (unscaled seconds since the start) come from the world's
// clock; then the kind and its own fields, in the order given. No wall-clock
// value is ever written, so identical runs write byte-identical traces.
//
// The trace is process-wide. The executable opens it (`--trace FILE`, `-` for
// standard output) and watches for a kind (`--stop-on KIND`); the world
// stamps each frame and flushes at its end; a crash signal writes out what
// was already recorded before the process dies.
//
// Adding a kind
//   1. Declare it once, next to the other kinds of its folder
//      (engine/core/trace_kinds.h, framework/trace_kinds.h, ...), and list it
//      in that folder's kind list so `--stop-on` knows the name:
//        inline constexpr engine::trace::Kind Shot{"shot"};
//   2. Write it where the moment happens:
//        trace::Emit(kinds::Shot, {{"weapon", name}, {"ammo", ammo}, {"head", true}});
//      Values are typed: integers, floats, doubles, bools and text
//      (std::string, string_view or a literal). Text is only viewed, never
//      copied, until the line is written.
//   3. Describe its fields in the README's trace section.
// When no trace is open Emit is one load and one branch: nothing is
// formatted and nothing is allocated. Values that cost something to build
// (a std::string made with +, a path) go behind `if (trace::On())`.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::trace {

// A kind of trace line. Declared once per kind as a constant (see above).
struct Kind {
  const char* name;
};

// One typed field of a line: a key (a literal) and its value.
class Field {
 public:
  enum class Type : uint8_t { Int, Uint, Float, Double, Bool, Text };

  template <std::signed_integral I>
  constexpr Field(const char* key, I v) : key_(key), type_(Type::Int), i_(v) {}
  template <std::unsigned_integral U>
    requires(!std::same_as<U, bool>)
  constexpr Field(const char* key, U v) : key_(key), type_(Type::Uint), u_(v) {}
  constexpr Field(const char* key, bool v) : key_(key), type_(Type::Bool), b_(v) {}
  constexpr Field(const char* key, float v) : key_(key), type_(Type::Float), f_(v) {}
  constexpr Field(const char* key, double v) : key_(key), type_(Type::Double), d_(v) {}
  constexpr Field(const char* key, std::string_view v) : key_(key), type_(Type::Text), s_(v) {}
  constexpr Field(const char* key, const char* v) : key_(key), type_(Type::Text), s_(v ? v : "") {}
  Field(const char* key, const std::string& v) : key_(key), type_(Type::Text), s_(v) {}

  const char* key() const { return key_; }
  Type type() const { return type_; }
  int64_t asInt() const { return i_; }
  uint64_t asUint() const { return u_; }
  float asFloat() const { return f_; }
  double asDouble() const { return d_; }
  bool asBool() const { return b_; }
  std::string_view asText() const { return s_; }

 private:
  const char* key_;
  Type type_;
  union {
    int64_t i_;
    uint64_t u_;
    float f_;
    double d_;
    bool b_;
  };
  std::string_view s_;
};

namespace detail {
extern bool g_on;
void Write(Kind kind, std::initializer_list<Field> fields);
}  // namespace detail

// Whether anything wants trace lines (a trace file, or a watched kind).
inline bool On() { return detail::g_on; }

// Writes one line of `kind` with `fields`.
inline void Emit(Kind kind, std::initializer_list<Field> fields = {}) {
  if (detail::g_on) detail::Write(kind, fields);
}

// ---- the run (the executable and tests) ----

// Opens the trace at `path` ("-": standard output), truncating the file.
// False with the reason in `error` when it cannot be written.
bool Open(const std::string& path, std::string* error);
// Writes out the whole lines recorded so far; safe to call from a signal
// handler (a run ended at once, mid-frame).
void WriteOutFromSignal();
// Flushes and closes the trace, and forgets the watched kind.
void Close();
bool IsOpen();
// The run ends at the end of the frame in which `kind` is first written.
void StopOn(std::string_view kind);
bool StopRequested();
// Input edges of named buttons are traced only when asked (--trace-input).
void SetInputEdges(bool on);
inline bool InputEdges();

// ---- the world's clock ----
void BeginFrame(uint64_t frame, double unscaledTime);
// Writes out what the frame recorded.
void EndFrame();

namespace detail {
extern bool g_inputEdges;
}
inline bool InputEdges() { return detail::g_on && detail::g_inputEdges; }

}  // namespace engine::trace
