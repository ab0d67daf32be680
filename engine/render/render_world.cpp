/*
 * Keeps a world's lists of cameras, renderers, lights and terrains beside its render settings. Of
 * creates the system when the world has none and hands ownership to the world, while Find only
 * looks. The constructor reads the active scene's settings itself, and OnSceneReplaced reads them
 * afresh, dropping changes made during play. Insert and Erase sweep out destroyed objects as they
 * go, so between calls a list can hold null entries that readers must check for.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"
#include "engine/scene/scene_manager.h"

namespace engine {

RenderWorld::RenderWorld(World& world) : world_(world) {
  settings = RenderSettings::FromSceneSettings(engine::SceneManager::Of(world).settings(),
                                               SceneManager::ScenePath(engine::SceneManager::Of(world).activeSceneName()));
}

RenderWorld& RenderWorld::Of(World& world) {
  if (RenderWorld* rw = Find(world)) return *rw;
  auto owned = std::make_unique<RenderWorld>(world);
  // Taken before the move, which leaves `owned` empty.
  RenderWorld* rw = owned.get();
  world.AddSystem(std::move(owned));
  return *rw;
}

RenderWorld* RenderWorld::Find(const World& world) { return world.GetSystem<RenderWorld>(); }

void RenderWorld::OnSceneReplaced() {
  settings = RenderSettings::FromSceneSettings(engine::SceneManager::Of(world_).settings(),
                                               SceneManager::ScenePath(engine::SceneManager::Of(world_).activeSceneName()));
}

template <class T>
void RenderWorld::Insert(std::vector<Ref<T>>& list, T* item) {
  // Drop entries of destroyed objects while we are here.
  std::erase_if(list, [](const Ref<T>& r) { return !r.get(); });
  // Adding an object twice keeps its first place in the list.
  for (const Ref<T>& r : list)
    if (r.get() == item) return;
  list.push_back(item);
}

template <class T>
void RenderWorld::Erase(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r.get() || r.get() == item; });
}

// Depths 2, 0, 0 for cameras A, B, C come out as B, C, A; the strict comparison is what keeps B
// before C.
void RenderWorld::CamerasByDepth(std::vector<Camera*>& out) const {
  out.clear();
  for (const Ref<Camera>& r : cameras_)
    if (Camera* c = r.get())
      if (c->isActiveAndEnabled()) out.push_back(c);
  // Insertion sort: a handful of cameras, equal depths keep their order, no scratch memory.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

// The header's inline Add and Remove call these templates, whose bodies are only here, so a newly
// listed type needs its own pair or linking fails.
template void RenderWorld::Insert(std::vector<Ref<Camera>>&, Camera*);
template void RenderWorld::Erase(std::vector<Ref<Camera>>&, Camera*);
template void RenderWorld::Insert(std::vector<Ref<Renderer>>&, Renderer*);
template void RenderWorld::Erase(std::vector<Ref<Renderer>>&, Renderer*);
template void RenderWorld::Insert(std::vector<Ref<Light>>&, Light*);
template void RenderWorld::Erase(std::vector<Ref<Light>>&, Light*);
template void RenderWorld::Insert(std::vector<Ref<Terrain>>&, Terrain*);
template void RenderWorld::Erase(std::vector<Ref<Terrain>>&, Terrain*);

}  // namespace engine
