#pragma once
// Keeps its object (a camera) at a target's position plus an offset, placed
// after the frame's per-frame updates, so it sees where the target moved to
// in this frame. The rotation is left alone. Does nothing while disabled or
// without a target.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class CameraFollow : public Component {
 public:
  static constexpr const char* kTypeName = "CameraFollow";
  static void Reflect(TypeBuilder<CameraFollow>& t);

  Ref<Transform> target;
  Vector3 offset{0, 7.5f, 0};

  void LateUpdate() override;
};

}  // namespace engine
