/*
 * Replaces the global new and delete operators so that plain heap requests go through one counting
 * malloc. Measure zeroes the tally, raises the flag, runs the work and lowers the flag; Counted
 * adds to the tally only while the flag is up.
 */
#include "support/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

namespace alloccount {

void* Counted(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new would report as bad_alloc, so zero bytes become
  // one.
  return std::malloc(n ? n : 1);
}

long Measure(const std::function<void()>& work) {
  // Zeroed before the flag goes up. Both are process-wide, so other threads' allocations during
  // the work count too.
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations.load();
}

}  // namespace alloccount

void* operator new(std::size_t n) {
  if (void* p = alloccount::Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = alloccount::Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return alloccount::Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return alloccount::Counted(n); }
// The replacements above hand out malloc memory, so free is the match here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
