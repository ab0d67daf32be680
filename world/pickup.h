#pragma once
// What every pickup shares: its two sounds, the player it is for (found in
// the first frame through the main camera, as every level object finds it),
// the freeing step and removal, and the run trace of each use.
//
// Sounds play through the pool's one-off sound objects at the pickup, at
// volume 0.75, fully spatial, heard from 1 to 500 m.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "player/pickup_link.h"

namespace engine {
struct AudioClip;
}  // namespace engine

namespace game {

class FPSPlayer;
class PlayerWeapons;
class WeaponBehavior;

// Scene fields every pickup has (with those of PickupLinkState).
struct PickupSounds {
  std::shared_ptr<const engine::AudioClip> pickupSound;  // played when taken
  std::shared_ptr<const engine::AudioClip> fullSound;    // played when nothing could be taken
};

enum class PickupOutcome { Taken, Full, Stays };

class Pickup : public engine::Component, public PickupLink, public PickupSounds {
 public:
  // Not a component type of its own: the base of the pickups.

  // The freeing step: holes on it back to the pool, arrows in it let go.
  void FreePooledObjects();

  void Start() override;

 protected:
  explicit Pickup(PickupKind kind) { pickupKind = kind; }

  FPSPlayer* player() const;
  engine::GameObject* playerObj() const { return playerObj_.get(); }
  PlayerWeapons* inventory() const;
  // The inventory's weapon whose number is `weaponNumber`, or null.
  WeaponBehavior* FindWeapon() const;

  // Collisions between this pickup's colliders and the player's capsule go.
  void IgnorePlayer();
  void PlayPickupSound() const;
  void PlayFullSound() const;
  // The freeing step, then the object goes (at the end of the frame).
  void Remove();
  // `weapon`: the weapon it served (null: none).
  void Trace(PickupOutcome outcome, const WeaponBehavior* weapon, float amount) const;

 private:
  void Link();
  engine::Ref<engine::GameObject> playerObj_;
  engine::Ref<FPSPlayer> player_;
  engine::Ref<PlayerWeapons> inventory_;
};

}  // namespace game
