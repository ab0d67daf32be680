/*
 * Moves a body between two points by stepping a fraction of the way each physics step. The
 * fraction is clamped at both ends, and reaching one flips the direction and starts the wait.
 */
#include "player/course_platform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace game {

void CoursePlatform::Reflect(engine::TypeBuilder<CoursePlatform>& t) {
  ZORN_FIELD(t, travel);
  ZORN_FIELD(t, speed);
  ZORN_FIELD(t, pause);
}

void CoursePlatform::Start() {
  body_ = GetComponent<engine::Rigidbody>();
  from_ = transform().position();
  wait_ = pause;
}

void CoursePlatform::FixedUpdate() {
  const float step = engine::Time::fixedDeltaTime();
  const float length = glm::length(travel);
  // A zero length must stop here, as the step below divides by it.
  if (engine::Time::timeScale() == 0 || length <= 0 || speed <= 0) return;
  if (wait_ > 0) {
    wait_ -= step;
    return;
  }
  // With a travel of 6, speed 1 and a 0.02 s step this adds about 0.0033; the clamp lands on
  // exactly 0 or 1, which the next test needs.
  along_ = std::clamp(along_ + (outward_ ? 1 : -1) * speed * step / length, 0.0f, 1.0f);
  if (along_ == 0 || along_ == 1) {
    outward_ = along_ == 0;
    wait_ = pause;
  }
  const engine::Vector3 at = from_ + travel * along_;
  if (body_) body_->MovePosition(at);
  else transform().SetPosition(at);
}

}  // namespace game
