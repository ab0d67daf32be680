// A steady frame of the 3D view (meshes, terrain, particles) allocates nothing: counted through the
// global operator new (the driver's own C allocations are its business).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/offscreen_gl.h"
#include "app/scene_renderer.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"

namespace {
// Replaces the program's global new and delete with versions built on malloc and free, the new
// forms here all passing through one counting function. The test warms up a scene, raises the flag
// around ten renders, then reads the tally. Both are atomic because other threads may allocate
// meanwhile, and theirs count too.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
void* Counted(size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  // Zero bytes become one, since malloc(0) may return null, which the throwing forms would report
  // as bad_alloc.
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The memory came from malloc, so every delete form must end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(RenderSteadyState, AFrameOfTheViewAllocatesNothing) {
  app::OffscreenGl gl;
  std::string why;
  ASSERT_TRUE(gl.Open(640, 360, why)) << why << " (run it under xvfb-run)";
  engine::Application::SetAssetsPath(std::filesystem::path(ZORN_SOURCE_DIR) / "assets");
  engine::World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("Showroom"));
  app::SceneRenderer renderer;
  ASSERT_TRUE(renderer.Init(why)) << why;
  // Long enough for the fountain's particles to fill up: its quads are drawn too.
  for (int i = 0; i < 90; ++i) {
    w.Frame(1.0f / 60);
    renderer.Render(w, gl.width(), gl.height());
  }
  // Without this, a view that drew next to nothing could pass the allocation check trivially.
  ASSERT_GT(renderer.stats().drawCalls, 5);
  allocations = 0;
  counting = true;
  // The world is not stepped here, so what World::Frame allocates stays out of the count.
  for (int i = 0; i < 10; ++i) renderer.Render(w, gl.width(), gl.height());
  // Lowered before the checks below, whose own allocations would otherwise be counted.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(renderer.stats().glErrors, 0);
  renderer.Shutdown();
}

}  // namespace
