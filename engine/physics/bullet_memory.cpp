// Bullet's memory, kept on free lists by size. The broadphase frees and
// makes tree nodes whenever a body moves between its moving and resting
// trees, and bodies, shapes and contact algorithms come and go with every
// ragdoll: from the lists, all of that reuses blocks once the fight has
// reached its peak, and a frame touches the general heap only when more
// is alive than ever before. Blocks are never handed back; the lists hold
// the peak of the process.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB are kept; larger ones go back at once
constexpr uint32_t kMagic = 0x5a0b7e11u;

// In front of each block: its size class (0 for a large block). Sixteen
// bytes keep the block as aligned as the heap's own.
struct alignas(16) Header {
  uint32_t magic;
  uint32_t sizeClass;
};
static_assert(sizeof(Header) == kGranule);

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex lock;
  FreeBlock* heads[kClasses + 1] = {};
};

Pool& ThePool() {
  static Pool* pool = new Pool();  // outlives every Bullet object, static ones included
  return *pool;
}

void* Allocate(size_t size) {
  const std::size_t total = size + sizeof(Header);
  const std::size_t c = (total + kGranule - 1) / kGranule;
  void* raw = nullptr;
  if (c <= kClasses) {
    Pool& pool = ThePool();
    {
      const std::lock_guard<std::mutex> held(pool.lock);
      if (FreeBlock* b = pool.heads[c]) {
        pool.heads[c] = b->next;
        raw = b;
      }
    }
    if (!raw) raw = ::operator new(c * kGranule);
  } else {
    raw = ::operator new(total);
  }
  auto* h = static_cast<Header*>(raw);
  h->magic = kMagic;
  h->sizeClass = c <= kClasses ? static_cast<uint32_t>(c) : 0;
  return h + 1;
}

void Release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  const uint32_t c = h->sizeClass;
  if (h->magic != kMagic) {
    std::free(p);  // made by Bullet's own allocator before the lists took over
    return;
  }
  if (c == 0 || c > kClasses) {
    ::operator delete(h);
    return;
  }
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> held(pool.lock);
  auto* b = reinterpret_cast<FreeBlock*>(h);
  b->next = pool.heads[c];
  pool.heads[c] = b;
}

}  // namespace

void InstallBulletMemoryPool() {
  static const bool installed = [] {
    ThePool();
    btAlignedAllocSetCustom(Allocate, Release);
    return true;
  }();
  (void)installed;
}

}  // namespace engine
