#pragma once
// Counts heap allocations made while a piece of work runs: the test binary
// replaces the global operator new (alloc_count.cpp) with a counting one.
#include <cstddef>
#include <functional>

namespace alloccount {

// malloc that counts while a Measure runs (for libraries' allocator hooks).
void* Counted(std::size_t n);
// The number of allocations `work` made.
long Measure(const std::function<void()>& work);

}  // namespace alloccount

namespace alloccount {

// While one lives, the navigation library's own allocator counts too (it
// does not go through operator new; the physics library's memory comes from
// the engine's pool, which does).
class CountLibraryAllocations {
 public:
  CountLibraryAllocations();
  ~CountLibraryAllocations();
  CountLibraryAllocations(const CountLibraryAllocations&) = delete;
  CountLibraryAllocations& operator=(const CountLibraryAllocations&) = delete;
};

}  // namespace alloccount
