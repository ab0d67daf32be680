#pragma once
// Spins a display object about one local axis at `RotarSpeed` degrees per
// second of game time (so it stands still at time scale 0); the other two
// angles stay as they were when it started.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace game {

enum class Axis { X, Y, Z };

}  // namespace game

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::Axis> {
  static constexpr const char* names[] = {"X", "Y", "Z"};
};
}  // namespace engine

namespace game {

class ObjectRotator : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ObjectRotator";
  static void Reflect(engine::TypeBuilder<ObjectRotator>& t);

  Axis RotateAxis = Axis::Y;
  float RotarSpeed = 0;      // degrees a second; negative spins the other way
  float rotateDegree = 0;    // within one turn, keeping the sign
  engine::Vector3 OriginalRotate{0, 0, 0};  // local angles at start, degrees

  void Start() override;
  void Update() override;
};

}  // namespace game
