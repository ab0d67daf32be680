/*
 * LateUpdate adds the offset to the target's position without rotating it, so the offset keeps its
 * direction when the target turns.
 */
#include "engine/kits/camera_follow.h"

#include "engine/core/reflect.h"

namespace engine {

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
  t.field("target", &CameraFollow::target).field("offset", &CameraFollow::offset);
}

void CameraFollow::LateUpdate() {
  if (Transform* t = target.get()) transform().SetPosition(t->position() + offset);
}

}  // namespace engine
