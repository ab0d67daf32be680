#pragma once
// A platform that goes to and fro along the world's diagonal on which x
// falls as z rises; only the z of its two end points says where it turns.
#include "engine/core/handle.h"
#include "world/mover.h"

namespace engine {
class Transform;
}

namespace game {

// Scene fields.
struct MovingPlatformTuning {
  engine::Ref<engine::Transform> pointA;  // the low-z end of travel
  engine::Ref<engine::Transform> pointB;  // the high-z end
  float speed = 1;                        // step per 1/60 s
};

class MovingPlatform : public Mover, public MovingPlatformTuning {
 public:
  static constexpr const char* kTypeName = "MovingPlatform";
  static void Reflect(engine::TypeBuilder<MovingPlatform>& t);


 protected:
  engine::Vector3 Step(const engine::Vector3& at, float delta) override;
};

}  // namespace game
