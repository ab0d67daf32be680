#include "world/weapon_spawn.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/clone.h"
#include "world/trace_kinds.h"

namespace game {

void WeaponSpawn::Reflect(engine::TypeBuilder<WeaponSpawn>& t) {
  ZORN_FIELD(t, gunTemplate);
  ZORN_FIELD(t, spawnTime);
}

void WeaponSpawn::Start() { timeLeft_ = 0; }

void WeaponSpawn::Update() {
  if (gunInstance_) {
    timeLeft_ = spawnTime;
    return;
  }
  timeLeft_ -= engine::Time::deltaTime();
  if (timeLeft_ <= 0) Spawn();
}

void WeaponSpawn::Spawn() {
  timeLeft_ = spawnTime;
  engine::GameObject* original = gunTemplate.get();
  if (!original) return;
  engine::GameObject* copy = engine::Instantiate(*original, transform().position(), transform().rotation());
  if (!copy) return;
  copy->SetActive(true);
  gunInstance_ = copy;
  if (engine::trace::On())
    engine::trace::Emit(kinds::WeaponSpawned, {{"spawner", gameObject().Path()}, {"copy", copy->Path()}});
}

}  // namespace game
