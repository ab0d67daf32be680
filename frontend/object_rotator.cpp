/*
 * Saves the starting local angles once, then rebuilds the rotation from them each frame with one
 * angle replaced by a running total.
 */
#include "frontend/object_rotator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace game {

void ObjectRotator::Reflect(engine::TypeBuilder<ObjectRotator>& t) {
  ZORN_FIELD(t, RotateAxis);
  ZORN_FIELD(t, RotarSpeed);
  ZORN_FIELD(t, rotateDegree);
  ZORN_FIELD(t, OriginalRotate);
}

void ObjectRotator::Start() { OriginalRotate = transform().localEulerAngles(); }

void ObjectRotator::Update() {
  // Wrapping stops the total from growing and losing float precision: 350 + 20 gives 10, and -350
  // - 20 gives -10.
  rotateDegree = std::fmod(rotateDegree + RotarSpeed * engine::Time::deltaTime(), 360.0f);
  // Starting from the saved angles, not the current ones, keeps the other two from drifting.
  engine::Vector3 angles = OriginalRotate;
  switch (RotateAxis) {
    case Axis::X: angles.x = rotateDegree; break;
    case Axis::Y: angles.y = rotateDegree; break;
    case Axis::Z: angles.z = rotateDegree; break;
  }
  transform().SetLocalEulerAngles(angles);
}

}  // namespace game
