#pragma once
// A spot that keeps a weapon lying there: it places a copy of `gunTemplate`
// (a weapon pickup, usually kept inactive in the scene) at its own position
// and rotation in its first frame, and `spawnTime` seconds after the copy
// was taken away, a new one.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

// Scene fields.
struct WeaponSpawnTuning {
  engine::Ref<engine::GameObject> gunTemplate;  // the weapon pickup to place
  float spawnTime = 30;
};

class WeaponSpawn : public engine::Component, public WeaponSpawnTuning {
 public:
  static constexpr const char* kTypeName = "WeaponSpawn";
  static void Reflect(engine::TypeBuilder<WeaponSpawn>& t);

  // The copy lying there now, if any.
  engine::GameObject* gunInstance() const { return gunInstance_.get(); }
  // Seconds until the next copy (held at `spawnTime` while one lies there).
  float timeLeft() const { return timeLeft_; }

  void Start() override;
  void Update() override;

 private:
  void Spawn();
  engine::Ref<engine::GameObject> gunInstance_;
  float timeLeft_ = 0;
};

}  // namespace game
