#pragma once
// What explosives and mines show when they blow up, and the random pitch of
// the level objects' sounds.
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace game {

// The meshes of an object and everything under it, hidden and shown together.
class ObjectMeshes {
 public:
  void Collect(const engine::GameObject& object);
  void Show(bool shown) const;

 private:
  std::vector<engine::Ref<engine::Renderer>> meshes_;
};

// An `explosion` line: what blew up, where, why, and whether it is pooled.
void TraceExplosion(const engine::GameObject& object, const engine::Vector3& at, const char* cause, bool pooled);

// A pitch between `low` times the time scale and the time scale.
float ScaledPitch(float low);

}  // namespace game
