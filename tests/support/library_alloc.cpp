#include <DetourAlloc.h>

#include <cstdlib>

#include "support/alloc_count.h"

namespace alloccount {
namespace {
void* DetourAlloc(size_t n, dtAllocHint) { return Counted(n); }
void DetourFree(void* p) { std::free(p); }
}  // namespace

// Bullet's memory needs no hook: the engine's pool for it takes its blocks
// with operator new, which counts already (and it must stay installed).
CountLibraryAllocations::CountLibraryAllocations() { dtAllocSetCustom(DetourAlloc, DetourFree); }

CountLibraryAllocations::~CountLibraryAllocations() { dtAllocSetCustom(nullptr, nullptr); }

}  // namespace alloccount
