#pragma once
// A spent casing thrown out of the player's weapon, taken from the pool by
// the weapon (which places it, parents it at the ejection point, pushes it
// and fills in the links and spin below before calling InitializeShell). It
// rides with the weapon for the inventory's parenting time, is then let go
// with the player's speed, clinks once on its first contact, and goes back
// to the pool after `shellDuration`.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Rigidbody;
struct AudioClip;
}  // namespace engine

namespace game {

class FPSPlayer;
class PlayerWeapons;
class WeaponBehavior;

class ShellEjection : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ShellEjection";
  static void Reflect(engine::TypeBuilder<ShellEjection>& t);

  // Set by the weapon that ejects it.
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  int shellPoolIndex = 0;
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  int shellDuration = 5;

  std::vector<std::shared_ptr<const engine::AudioClip>> shellSounds;
  bool parentState = true;  // still riding with the weapon
  bool soundState = true;   // the first contact has not sounded yet
  float rotateAmt = 0.1f;
  double shellRemovalTime = 0;
  double startTime = 0;

  void InitializeShell();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Release();
  engine::Ref<engine::Rigidbody> body_;
  double releaseTime_ = 0;
};

}  // namespace game
