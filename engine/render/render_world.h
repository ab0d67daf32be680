#pragma once
// The rendering side of a world: the enabled cameras, renderers, lights and
// terrains (registered as they are enabled, in that order) and the scene's
// render settings. It joins a world the first time one of them is enabled
// or the settings are read, and rereads the settings on each scene load.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace engine {

class Camera;
class Renderer;
class Light;
class Terrain;

class RenderWorld : public WorldSystem {
 public:
  explicit RenderWorld(World& world);
  static RenderWorld& Of(World& world);
  static RenderWorld* Find(const World& world);

  RenderSettings settings;

  // Enabled and active ones; entries of destroyed objects read as null.
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
  const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }
  const std::vector<Ref<Light>>& lights() const { return lights_; }
  const std::vector<Ref<Terrain>>& terrains() const { return terrains_; }

  void Add(Camera* c) { Insert(cameras_, c); }
  void Remove(Camera* c) { Erase(cameras_, c); }
  void Add(Renderer* r) { Insert(renderers_, r); }
  void Remove(Renderer* r) { Erase(renderers_, r); }
  void Add(Light* l) { Insert(lights_, l); }
  void Remove(Light* l) { Erase(lights_, l); }
  void Add(Terrain* t) { Insert(terrains_, t); }
  void Remove(Terrain* t) { Erase(terrains_, t); }

  // Cameras in drawing order (increasing depth, then enable order), into a
  // caller's reused list.
  void CamerasByDepth(std::vector<Camera*>& out) const;

  void OnSceneReplaced() override;

 private:
  template <class T>
  static void Insert(std::vector<Ref<T>>& list, T* item);
  template <class T>
  static void Erase(std::vector<Ref<T>>& list, T* item);
  World& world_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<Terrain>> terrains_;
};

}  // namespace engine
