#pragma once
// The practice course's moving platform: a kinematic body that goes to
// `travel` away from where it starts and back at `speed`, waiting `pause`
// seconds at each end, on game time, one physics step at a time. The player
// rides it (see PlatformLink) until the movers of the world take over.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "player/platform_link.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CoursePlatform : public engine::Component, public PlatformLink {
 public:
  static constexpr const char* kTypeName = "CoursePlatform";
  static void Reflect(engine::TypeBuilder<CoursePlatform>& t);

  engine::Vector3 travel{6, 0, 0};
  float speed = 1;  // m/s
  float pause = 2;  // s at each end

  // Where along the way it is, 0 at the start and 1 at the far end.
  float along() const { return along_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Rigidbody* body_ = nullptr;
  engine::Vector3 from_{0, 0, 0};
  float along_ = 0;
  float wait_ = 0;
  bool outward_ = true;
};

}  // namespace game
