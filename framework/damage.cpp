/*
 * Walks an object's components to find who takes a hit; the first live one with the wanted role
 * wins.
 */
#include "framework/damage.h"

#include "engine/core/game_object.h"

namespace game {

DamageReceiver* FindDamageReceiver(const engine::GameObject& object, DamageRole role) {
  for (const auto& c : object.components()) {
    if (c->destroyPending()) continue;
    if (auto* r = dynamic_cast<DamageReceiver*>(c.get()); r && r->damageRole() == role) return r;
  }
  return nullptr;
}

}  // namespace game
