#include "engine/core/routine.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/component.h"

namespace engine {

// ---- coroutine frame allocation -------------------------------------------
// Routine frames come from per-size free lists, so starting routines in
// steady state does not touch the general heap.
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
struct FreeNode {
  FreeNode* next;
};
struct FramePool {
  FreeNode* heads[kClasses] = {};
  ~FramePool() {
    for (auto& h : heads) {
      while (h) {
        FreeNode* n = h->next;
        ::operator delete(h);
        h = n;
      }
    }
  }
};
FramePool& Pool() {
  static FramePool pool;
  return pool;
}
}  // namespace

// Sizes round up to 64-byte classes: a 100-byte frame gives c = 2, so it uses heads[1] and a
// 128-byte block. A frame of 2048 bytes is class 32, the last one pooled; 2049 bytes goes to the
// general heap.
void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = (size + kClass - 1) / kClass;
  if (c == 0 || c > kClasses) return ::operator new(size);
  FreeNode*& head = Pool().heads[c - 1];
  if (head) {
    FreeNode* n = head;
    head = n->next;
    return n;
  }
  return ::operator new(c * kClass);
}

// The rounding must match operator new exactly, or a block would join the list of a larger class
// and be handed out too small. The link is stored in the freed block itself.
void Routine::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t c = (size + kClass - 1) / kClass;
  if (c == 0 || c > kClasses) {
    ::operator delete(p);
    return;
  }
  FreeNode* n = static_cast<FreeNode*>(p);
  n->next = Pool().heads[c - 1];
  Pool().heads[c - 1] = n;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  bool finished = false;
  ps->scheduler->BeginChild(ps, child, finished);
  child = {};
  // Returning false resumes the parent at once, without a trip through the scheduler, when the
  // child ended during BeginChild.
  return !finished;
}

// ---- awaitables -----------------------------------------------------------

void Wait::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::Seconds;
  // With now at 10.0, a wait of 1.5 gives wakeTime 11.5. A wait of 0 is already due by time, so
  // only the waitFrame test in ResumeDue holds it back until a later frame.
  s->wakeTime = s->scheduler->now() + seconds;
  s->waitFrame = s->scheduler->frame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::Frame;
  s->waitFrame = s->scheduler->frame();
}

bool RoutineAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  // A stale, empty or ended target counts as not running, so the routine goes on without
  // suspending.
  if (!s->scheduler->IsRunning(target)) return false;
  s->wait = WaitKind::Until;
  s->waitFrame = s->scheduler->frame();
  s->pred = [](const void* ctx) -> bool {
    auto* self = static_cast<const RoutineAwaiter*>(ctx);
    // The scheduler pointer was captured when the wait began.
    return !self->scheduler_->IsRunning(self->target);
  };
  // The awaiter lives in the suspended coroutine's frame, so this pointer stays valid for as long
  // as the predicate can be polled.
  s->predCtx = this;
  scheduler_ = s->scheduler;
  return true;
}

RoutineAwaiter operator co_await(RoutineHandle h) { return RoutineAwaiter{h}; }

// ---- scheduler ------------------------------------------------------------

namespace {
constexpr size_t kStatesPerBlock = 256;
}  // namespace

RoutineScheduler::RoutineScheduler() { AddStates(); }

RoutineScheduler::~RoutineScheduler() {
  for (RoutineState* s : active_) {
    if (!s->ended && s->h) s->h.destroy();
    s->ended = true;
  }
}

void RoutineScheduler::AddStates() {
  auto block = std::make_unique<RoutineState[]>(kStatesPerBlock);
  const auto first = static_cast<uint32_t>(slots_.size());
  for (size_t i = 0; i < kStatesPerBlock; ++i) {
    block[i].slot = first + static_cast<uint32_t>(i);
    slots_.push_back(&block[i]);
  }
  blocks_.push_back(std::move(block));
  // Every list of states holds at most one entry per slot: grown with the
  // slots, they never grow while routines end (mid-frame).
  freeSlots_.reserve(slots_.size());
  active_.reserve(slots_.size());
  pendingRelease_.reserve(slots_.size());
  // Lowest first out: fresh slots are taken in the order they were made.
  for (size_t i = kStatesPerBlock; i-- > 0;) freeSlots_.push_back(first + static_cast<uint32_t>(i));
}

RoutineState* RoutineScheduler::Alloc() {
  if (freeSlots_.empty()) AddStates();
  const uint32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  RoutineState* s = slots_[slot];
  const uint32_t gen = s->gen;
  *s = RoutineState();
  s->slot = slot;
  s->gen = gen;
  s->scheduler = this;
  return s;
}

RoutineState* RoutineScheduler::Lookup(RoutineHandle h) const {
  // Slot 0 holds a null entry from construction, so a default handle never resolves. A recycled
  // slot is caught by the generation test.
  if (h.slot == 0 || h.slot >= slots_.size()) return nullptr;
  RoutineState* s = slots_[h.slot];
  if (s->gen != h.gen || s->ended) return nullptr;
  return s;
}

RoutineHandle RoutineScheduler::Start(Component* owner, std::string_view name, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  RoutineState* s = Alloc();
  s->h = h;
  s->owner = owner;
  s->name.assign(name);
  h.promise().state = s;
  active_.push_back(s);
  // The handle is copied before Run because the routine may stop itself in its first stretch.
  // Compact would then raise the generation, and a handle built afterwards could match the slot's
  // next user.
  RoutineHandle handle{s->slot, s->gen};
  Run(s);
  return handle;
}

void RoutineScheduler::BeginChild(RoutineState* parent, Routine::Handle child, bool& finishedAtOnce) {
  RoutineState* s = Alloc();
  s->h = child;
  s->owner = parent->owner;
  s->name = parent->name;
  s->parent = parent;
  child.promise().state = s;
  active_.push_back(s);
  parent->wait = WaitKind::Child;
  parent->child = s;
  // The child runs now, inside the parent's resumption; if it ends without
  // waiting, the parent simply goes on.
  s->running = true;
  s->h.resume();
  s->running = false;
  if (s->h.done() || s->ended) {
    // Unlinking both sides first keeps Finish from touching the parent, which is still inside its
    // own resumption and continues through await_suspend's result.
    parent->child = nullptr;
    parent->wait = WaitKind::None;
    s->parent = nullptr;
    if (s->h.done() && !s->ended) Finish(s);
    else if (s->ended) DestroyFrame(s);
    finishedAtOnce = true;
    return;
  }
  finishedAtOnce = false;
}

void RoutineScheduler::Run(RoutineState* s) {
  // Cleared first so that the next awaiter reached sets the new wait. A state left at None is
  // never due in ResumeDue.
  s->wait = WaitKind::None;
  s->running = true;
  s->h.resume();
  s->running = false;
  if (s->ended) {
    // Killed while it ran: its frame can go now.
    DestroyFrame(s);
    if (!inPass_) Compact();
    return;
  }
  if (s->h.done()) Finish(s);
}

void RoutineScheduler::Finish(RoutineState* s) {
  // The exception lives in the promise, inside the frame, so it is taken out before DestroyFrame.
  // It goes to onFault and is not rethrown into the parent, which continues as after a normal end.
  std::exception_ptr ex = s->h.promise().exception;
  RoutineState* parent = s->parent;
  s->ended = true;
  DestroyFrame(s);
  if (ex && onFault) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(ex);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    onFault(onFaultCtx, "routine \"" + s->name + "\": " + what);
  }
  if (parent && !parent->ended && parent->child == s) {
    parent->child = nullptr;
    // A suspended parent resumes here, in the same frame its child ended. If that finishes the
    // parent too, its own Finish carries on up the chain.
    if (!parent->running) Run(parent);
    else parent->wait = WaitKind::None;
  }
}

void RoutineScheduler::DestroyFrame(RoutineState* s) {
  s->ended = true;
  if (s->h) {
    s->h.destroy();
    s->h = {};
  }
  // The slot is released by Compact(): lists may be mid-iteration here.
  if (!s->queued) {
    // The flag keeps a state from being queued twice, which would put its slot on the free list
    // twice and let two routines share one state.
    s->queued = true;
    pendingRelease_.push_back(s);
  }
}

void RoutineScheduler::Kill(RoutineState* s) {
  if (s->ended) return;
  if (s->child) {
    RoutineState* c = s->child;
    // The link is cut before the child is killed, so the child's own Kill finds no parent to wake.
    s->child = nullptr;
    c->parent = nullptr;
    Kill(c);
  }
  RoutineState* parent = s->parent;
  s->parent = nullptr;
  s->ended = true;
  // A frame that is executing cannot be destroyed under itself; Run or BeginChild destroys it once
  // resume returns.
  if (!s->running) DestroyFrame(s);
  // A parent waiting on a stopped child goes on at the next pass.
  if (parent && !parent->ended && parent->child == s) {
    parent->child = nullptr;
    parent->wait = WaitKind::Frame;
    parent->waitFrame = frame_;
  }
}

void RoutineScheduler::Compact() {
  if (pendingRelease_.empty()) return;
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](RoutineState* s) { return s->ended; }),
                active_.end());
  // A routine that stopped itself is still on the stack: release it later.
  size_t kept = 0;
  for (RoutineState* s : pendingRelease_) {
    if (s->running || s->h) {
      pendingRelease_[kept++] = s;
      continue;
    }
    s->queued = false;
    // Raising the generation invalidates old handles to the slot. On wraparound 0 is skipped, so a
    // live routine never has the generation of a default handle.
    if (++s->gen == 0) s->gen = 1;
    freeSlots_.push_back(s->slot);
  }
  pendingRelease_.resize(kept);
}

void RoutineScheduler::ResumeDue() {
  inPass_ = true;
  // Indexing is needed because a resumed routine may start others, which append to active_ and can
  // reallocate it. Those are visited in this same pass, but the frame test keeps their waits from
  // being due yet.
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutineState* s = active_[i];
    if (s->ended || s->running) continue;
    bool due = false;
    switch (s->wait) {
      case WaitKind::None: due = false; break;
      case WaitKind::Seconds: due = frame_ > s->waitFrame && now_ >= s->wakeTime; break;
      case WaitKind::Frame: due = frame_ > s->waitFrame; break;
      case WaitKind::Until: due = frame_ > s->waitFrame && s->pred(s->predCtx); break;
      case WaitKind::Child: due = false; break;
    }
    if (due) Run(s);
  }
  inPass_ = false;
  Compact();
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (RoutineState* s = Lookup(h)) Kill(s);
  if (!inPass_) Compact();
}

void RoutineScheduler::StopByName(Component* owner, std::string_view name) {
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutineState* s = active_[i];
    // Nested routines inherit the parent's name, so only roots are matched; Kill takes their
    // children down with them.
    if (!s->ended && s->owner == owner && s->parent == nullptr && s->name == name) Kill(s);
  }
  if (!inPass_) Compact();
}

void RoutineScheduler::StopAll(Component* owner) {
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutineState* s = active_[i];
    if (!s->ended && s->owner == owner) Kill(s);
  }
  if (!inPass_) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const { return Lookup(h) != nullptr; }

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
  // Nested routines count here too, since they carry their parent's owner and name.
  for (RoutineState* s : active_)
    if (!s->ended && s->owner == owner && s->name == name) return true;
  return false;
}

size_t RoutineScheduler::ActiveCount() const {
  size_t n = 0;
  for (RoutineState* s : active_)
    if (!s->ended) ++n;
  return n;
}

}  // namespace engine
