/*
 * Points the allocator hooks of Bullet and Detour at Counted for the lifetime of a guard object;
 * the memory comes from malloc, so the hooks release it with free.
 */
#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "support/alloc_count.h"

namespace alloccount {
namespace {
void* BulletAlloc(size_t n) { return Counted(n); }
void BulletFree(void* p) { std::free(p); }
void* DetourAlloc(size_t n, dtAllocHint) { return Counted(n); }
void DetourFree(void* p) { std::free(p); }
}  // namespace

CountLibraryAllocations::CountLibraryAllocations() {
  btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  dtAllocSetCustom(DetourAlloc, DetourFree);
}

CountLibraryAllocations::~CountLibraryAllocations() {
  // Null makes both libraries return to their default allocators.
  btAlignedAllocSetCustom(nullptr, nullptr);
  dtAllocSetCustom(nullptr, nullptr);
}

}  // namespace alloccount
