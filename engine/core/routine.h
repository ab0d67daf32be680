#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Reload() {                 // a member function, never a capturing lambda
//     co_await Wait(1.5f);             // seconds of game time
//     co_await NextFrame();
//     co_await WaitUntil([this] { return ready; });
//     co_await OtherRoutine();         // nested: resumes after it ends
//     co_await someHandle;             // waits for another running routine
//   }
//   StartRoutine("Reload", Reload());
//
// A routine runs at once up to its first wait. A wait resumes on the first
// frame at or after its target, never in the frame it began; a wait of 0 or
// less resumes next frame. At time scale 0 game-time waits freeze, frame waits
// do not.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t gen = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr exception;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // Nested routine: the awaiting routine resumes after this one ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

 private:
  Handle h_;
};

enum class WaitKind : uint8_t { None, Seconds, Frame, Until, Child };

struct RoutineState {
  Routine::Handle h;
  Component* owner = nullptr;
  std::string name;
  uint32_t slot = 0;
  uint32_t gen = 1;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  uint64_t waitFrame = 0;
  bool (*pred)(const void*) = nullptr;
  const void* predCtx = nullptr;
  RoutineState* child = nullptr;
  RoutineState* parent = nullptr;
  bool running = false;
  bool ended = false;  // finished or killed; the frame is gone or going
  bool queued = false;  // waiting in the release list
  RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, std::string_view name, Routine routine);
  // Resumes every routine whose wait is over, in start order.
  void ResumeDue();
  void Stop(RoutineHandle h);
  void StopByName(Component* owner, std::string_view name);
  void StopAll(Component* owner);
  bool IsRunning(RoutineHandle h) const;
  bool IsRunning(const Component* owner, std::string_view name) const;
  size_t ActiveCount() const;

  // The clock every wait reads: game time and the frame number.
  void SetClock(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }
  double now() const { return now_; }
  uint64_t frame() const { return frame_; }

  // Reports a fault raised inside a routine (the text names the routine).
  void (*onFault)(void* ctx, const std::string& text) = nullptr;
  void* onFaultCtx = nullptr;

  // Used by the awaiters.
  void BeginChild(RoutineState* parent, Routine::Handle child, bool& finishedAtOnce);

 private:
  RoutineState* Alloc();
  void Run(RoutineState* s);
  void Finish(RoutineState* s);
  void Kill(RoutineState* s);
  void DestroyFrame(RoutineState* s);
  void Compact();
  RoutineState* Lookup(RoutineHandle h) const;

  void AddStates();

  // States are made in blocks, the first with the scheduler: the first
  // routines of a fight take slots made at load.
  std::vector<std::unique_ptr<RoutineState[]>> blocks_;
  std::vector<RoutineState*> slots_{nullptr};
  std::vector<uint32_t> freeSlots_;
  std::vector<RoutineState*> active_;
  std::vector<RoutineState*> pendingRelease_;
  bool inPass_ = false;
  double now_ = 0;
  uint64_t frame_ = 0;
};

// ---- awaitables -----------------------------------------------------------

struct Wait {
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The condition must own nothing (capture `this` or plain pointers): GCC 12
// destroys the temporaries of a co_await expression a second time when the
// routine is stopped while waiting there, so a captured shared_ptr or string
// would be released twice.
template <class F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>, "WaitUntil: the condition must own nothing (see above)");
  F fn;
  explicit WaitUntil(F f) : fn(std::move(f)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wait = WaitKind::Until;
    s->waitFrame = s->scheduler->frame();
    s->pred = [](const void* ctx) -> bool { return (*static_cast<const F*>(ctx))(); };
    s->predCtx = &fn;
  }
  void await_resume() const noexcept {}
};

// Waits for another routine to end.
struct RoutineAwaiter {
  RoutineHandle target;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  RoutineScheduler* scheduler_ = nullptr;
};
RoutineAwaiter operator co_await(RoutineHandle h);

}  // namespace engine
