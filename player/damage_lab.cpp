#include "player/damage_lab.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/sprite_asset.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/own_hits.h"

namespace engine {
template <>
struct EnumNames<game::LabAction> {
  // These stand in the order of the LabAction enumerators; a new action needs its name at the same
  // position.
  static constexpr const char* names[] = {"Hit", "Starve", "Parch", "Drown", "Heal", "SlowMotion"};
};
}  // namespace engine

namespace game {

void LabPad::Reflect(engine::TypeBuilder<LabPad>& t) {
  ZORN_FIELD(t, action);
  ZORN_FIELD(t, amount);
  ZORN_FIELD(t, attacker);
  ZORN_FIELD(t, melee);
  ZORN_FIELD(t, player);
  t.message("Fire", &LabPad::Fire);
}

void LabPad::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<FPSPlayer>()) Fire();
}

void LabPad::Fire() {
  if (!player)
    if (engine::GameObject* p = world().FindWithTag("Player")) player = p->GetComponent<FPSPlayer>();
  FPSPlayer* p = player.get();
  if (!p) return;
  switch (action) {
    case LabAction::Hit:
      p->ApplyDamage(amount, attacker.get(), melee);
      break;
    case LabAction::Starve:
      p->usePlayerHunger = true;
      p->ShowMeterHud(true, p->usePlayerThirst);  // a meter switched on in play shows its HUD
      p->UpdateHunger(p->maxHungerPoints);
      break;
    case LabAction::Parch:
      p->usePlayerThirst = true;
      p->ShowMeterHud(p->usePlayerHunger, true);
      p->UpdateThirst(p->maxThirstPoints);
      break;
    case LabAction::Drown:
      if (auto* walker = p->GetComponent<FPSRigidBodyWalker>()) walker->holdingBreath = walker->drowning = true;
      HurtOwnBody(*p, amount, HitKind::Hazard);
      break;
    case LabAction::Heal:
      p->HealPlayer(amount, false);
      break;
    case LabAction::SlowMotion:
      p->ActivateBulletTime(amount);
      break;
  }
}

void LabItem::Reflect(engine::TypeBuilder<LabItem>& t) {
  ZORN_FIELD(t, removeOnUse);
  ZORN_FIELD(t, pickupKind);
  ZORN_FIELD(t, pickupIcon);
  t.message("ActivateObject", &LabItem::ActivateObject);
}

void LabItem::ActivateObject() {
  ++activations;
  // Odd counts show green and even ones red, so the first use turns it green and the second red.
  if (auto* r = GetComponent<engine::MeshRenderer>())
    r->material.color = activations % 2 ? engine::Color{0.2f, 0.8f, 0.3f, 1} : engine::Color{0.8f, 0.3f, 0.2f, 1};
}

}  // namespace game
