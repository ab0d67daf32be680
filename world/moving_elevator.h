#pragma once
// A lift: from its start height (the top) it goes down to `pointB` and back
// up, again and again, starting upward. It turns once it has passed an end,
// so it overshoots each by up to one step.
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "world/mover.h"

namespace engine {
class Transform;
}

namespace game {

// Scene fields.
struct MovingElevatorTuning {
  engine::Ref<engine::Transform> pointB;  // the lower end of travel
  float speed = 1;                        // metres per 1/60 s
};

class MovingElevator : public Mover, public MovingElevatorTuning {
 public:
  static constexpr const char* kTypeName = "MovingElevator";
  static void Reflect(engine::TypeBuilder<MovingElevator>& t);

  engine::Vector3 pointA{0, 0, 0};  // the start position, the upper end

  void Start() override;

 protected:
  engine::Vector3 Step(const engine::Vector3& at, float delta) override;
};

}  // namespace game
