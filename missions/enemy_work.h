#pragma once
// On a vehicle that brings a group of enemies: a waypoint call of its path
// mover sends "ActiveEnemy", which lets the group out (`enemies`
// activated), stops the mover and takes the vehicle away (deactivated).
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

// Scene fields.
struct EnemyWorkTuning {
  engine::Ref<engine::GameObject> enemies;  // the group released
};

class EnemyWork : public engine::Component, public EnemyWorkTuning {
 public:
  static constexpr const char* kTypeName = "EnemyWork";
  static void Reflect(engine::TypeBuilder<EnemyWork>& t);

  void ActiveEnemy();
};

}  // namespace game
