#pragma once
// The head bob: four vectors that the camera object's animator writes from
// its walk, sprint, jump and land clips, read by the camera (position and
// angles) and the weapon (its own two).
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace game {

class CamAndWeapAnims : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CamAndWeapAnims";
  static void Reflect(engine::TypeBuilder<CamAndWeapAnims>& t);

  engine::Vector3 camPosAnim{0, 0, 0};
  engine::Vector3 camAngleAnim{0, 0, 0};
  engine::Vector3 weapPosAnim{0, 0, 0};
  engine::Vector3 weapAngleAnim{0, 0, 0};
};

}  // namespace game
