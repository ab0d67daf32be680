#include "world/moving_elevator.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

void MovingElevator::Reflect(engine::TypeBuilder<MovingElevator>& t) {
  ZORN_FIELD(t, pointB);
  ZORN_FIELD(t, speed);
}

void MovingElevator::Start() {
  Mover::Start();
  pointA = transform().position();
}

engine::Vector3 MovingElevator::Step(const engine::Vector3& at, float delta) {
  if (at.y > pointA.y) Turn(-1);
  else if (const engine::Transform* low = pointB.get(); low && at.y < low->position().y) Turn(1);
  return engine::Vector3(0, direction * speed * delta, 0);
}

}  // namespace game
