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

// While one lives, the physics and navigation libraries' own allocators
// count too (they do not go through operator new).
class CountLibraryAllocations {
 public:
  CountLibraryAllocations();
  ~CountLibraryAllocations();
  CountLibraryAllocations(const CountLibraryAllocations&) = delete;
  CountLibraryAllocations& operator=(const CountLibraryAllocations&) = delete;
};

}  // namespace alloccount
