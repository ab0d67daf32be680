#include "world/pickup.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/main_player.h"
#include "weapons/free_pooled_objects.h"
#include "weapons/play_clip_at.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/trace_kinds.h"

namespace game {

namespace {
constexpr const char* kKindNames[] = {"other", "weapon", "ammo", "health", "food", "drink"};
constexpr const char* kOutcomeNames[] = {"taken", "full", "stays"};

void PlayAt(const std::shared_ptr<const engine::AudioClip>& clip, const engine::Vector3& at) {
  if (clip) PlayClipAt(clip, at, 0.75f, 1, 1, 1, 500);
}
}  // namespace

void Pickup::Start() { Link(); }

FPSPlayer* Pickup::player() const { return player_.get(); }
PlayerWeapons* Pickup::inventory() const { return inventory_.get(); }

void Pickup::Link() {
  playerObj_ = FindMainPlayer(world());
  engine::GameObject* p = playerObj_.get();
  player_ = p ? p->GetComponent<FPSPlayer>() : nullptr;
  inventory_.reset();
  if (CameraControl* cam = MainCameraControl(world()))
    if (engine::Transform* camObj = cam->transform().parent())
      inventory_ = camObj->gameObject().GetComponentInChildren<PlayerWeapons>(true);
}

WeaponBehavior* Pickup::FindWeapon() const {
  PlayerWeapons* inv = inventory();
  if (!inv) return nullptr;
  for (const auto& ref : inv->weaponOrder)
    if (engine::GameObject* o = ref.get())
      if (auto* w = o->GetComponent<WeaponBehavior>(); w && w->weaponNumber == weaponNumber) return w;
  return nullptr;
}

void Pickup::IgnorePlayer() {
  engine::GameObject* p = playerObj();
  engine::Collider* capsule = p ? p->GetComponent<engine::CapsuleCollider>() : nullptr;
  if (!capsule) return;
  std::vector<engine::Collider*> own;
  gameObject().GetComponentsInChildren(own, true);
  for (engine::Collider* c : own) engine::Physics::IgnoreCollision(*c, *capsule);
}

void Pickup::PlayPickupSound() const { PlayAt(pickupSound, transform().position()); }
void Pickup::PlayFullSound() const { PlayAt(fullSound, transform().position()); }

void Pickup::FreePooledObjects() { game::FreePooledObjects(gameObject()); }

void Pickup::Remove() {
  FreePooledObjects();
  world().Destroy(&gameObject());
}

void Pickup::Trace(PickupOutcome outcome, const WeaponBehavior* weapon, float amount) const {
  if (!engine::trace::On()) return;
  const std::string path = gameObject().Path();
  engine::trace::Emit(kinds::Pickup, {{"object", path},
                                      {"item", kKindNames[static_cast<int>(pickupKind)]},
                                      {"outcome", kOutcomeNames[static_cast<int>(outcome)]},
                                      {"weapon", weapon ? std::string_view(weapon->gameObject().name) : std::string_view()},
                                      {"amount", amount},
                                      {"ammo", weapon ? weapon->ammo : -1}});
}

}  // namespace game
