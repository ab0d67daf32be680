#include "world/moving_platform.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

void MovingPlatform::Reflect(engine::TypeBuilder<MovingPlatform>& t) {
  ZORN_FIELD(t, pointA);
  ZORN_FIELD(t, pointB);
  ZORN_FIELD(t, speed);
}

engine::Vector3 MovingPlatform::Step(const engine::Vector3& at, float delta) {
  if (const engine::Transform* a = pointA.get(); a && at.z < a->position().z) Turn(1);
  else if (const engine::Transform* b = pointB.get(); b && at.z > b->position().z) Turn(-1);
  const float s = direction * speed * delta;
  return engine::Vector3(-s, 0, s);
}

}  // namespace game
