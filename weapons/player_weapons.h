#pragma once
// The player's weapon list, on the weapon object (the rig that follows the
// camera). Every weapon is a child object with its own WeaponBehavior, in
// slot order in `weaponOrder`; slot 0 is the empty hands. Exactly one is
// active. Switching lowers the current weapon, waits 0.2 s and raises the
// new one (animator triggers "Switch" / "SwitchReverse", "SprintBack",
// "IdleForward", "Neutral" on the weapons, "CamSwitch" / "CamIdle" on the
// camera), during which input is held for 0.87 s. Weapons are cycled with
// next / previous (wrapping over the owned slots), chosen by number or from
// the on-screen panel, holstered, dropped as physical objects, and dropped
// for good when the player dies. Grenades are picked like any weapon, shown
// for a second when their type changes, or thrown off-hand from another
// weapon, which comes back after the throw.
//
// For its first 2 s a level ignores weapon input, and switches made then
// neither wait nor sound.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/weapon_links.h"

namespace engine {
class Animator;
class AudioSource;
class Transform;
struct AudioClip;
}  // namespace engine

namespace game {

class WeaponBehavior;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;

class PlayerWeapons : public engine::Component, public InventoryLink {
 public:
  static constexpr const char* kTypeName = "PlayerWeapons";
  static void Reflect(engine::TypeBuilder<PlayerWeapons>& t);
  static constexpr float kSwitchSeconds = 0.87f;
  static constexpr float kSprintSwitchSeconds = 0.44f;
  static constexpr float kStartQuietSeconds = 2;

  // Scene fields.
  std::vector<engine::Ref<engine::GameObject>> weaponOrder;  // slot order; slot 0 the empty hands
  std::vector<engine::Ref<engine::GameObject>> grenadeOrder;  // grenade weapons, in cycling order
  int firstWeapon = 0;
  int backupWeapon = 1;
  std::shared_ptr<const engine::AudioClip> changesnd;
  engine::Ref<engine::Transform> sunLightObj;
  engine::Color waterMuzzleFlashColor;
  engine::Color shadeColor;
  float shellParentTime = 0.5f;
  float shellDzParentTime = 0.1f;
  float shellBtParentTime = 0.2f;
  engine::Ref<engine::GameObject> panel;

  // State (switchTime, switching, currentSlot, pullGrenadeState,
  // offhandThrowActive, maxWeapons and totalWeapons come with the link).
  std::vector<WeaponBehavior*> weaponBehaviors;  // every weapon below this object, inactive ones too
  int grenadeWeapon = 0;
  int currentGrenade = 0;
  WeaponBehavior* CurrentWeaponBehaviorComponent = nullptr;
  WeaponBehavior* GrenadeWeaponBehaviorComponent = nullptr;
  float sprintSwitchTime = -16;
  bool sprintSwitching = false;
  bool displayingGrenade = false;
  float grenDisplayTime = -16;
  int prevWepToGrenIndex = 0;
  bool grenadeThrownState = false;
  bool dropWeapon = false;
  bool deadDropped = false;
  bool cameraToggleState = false;
  engine::AudioSource* aSource = nullptr;
  std::vector<engine::AudioSource*> aSources;
  bool audioPaused = false;

  HeldWeapon* currentWeapon() const override;
  HeldWeapon* weaponByNumber(int number) const override;

  // The switch to `slot` (refused silently when not allowed); `reason`
  // names who asked, for the run trace.
  void SelectWeapon(int slot, bool isOffhandThrow = false, bool endOffhandThrow = false,
                    const char* reason = "call");
  // From the on-screen panel: selects and hides the panel.
  void SelectMyWeapon(int slot);
  void UpdateTotalWeapons();
  void DropWeapon(int slot);
  void GiveAllWeaponsAndAmmo();

  // The weapon in `slot`, or null.
  WeaponBehavior* WeaponAt(int slot) const;
  int slotCount() const { return static_cast<int>(weaponOrder.size()); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Routine SwitchRoutine(int slot, bool isOffhandThrow, bool endOffhandThrow, const char* reason);
  engine::Routine DisplayGrenadeSwitch();
  void Link();
  void UpdateTimers(float now);
  void HandleInput(float now);
  bool Qualifies(int slot) const;
  int FindPrevious() const;
  int FindNext() const;
  bool Running() const;  // the walker sprints or crawls
  float HitPoints() const;
  engine::Animator* AnimatorOf(int slot) const;

  engine::Ref<engine::Transform> mainCam_;
  engine::Ref<CameraControl> camera_;
  engine::Ref<engine::GameObject> playerObj_;
  engine::Ref<InputControl> input_;
  engine::Ref<FPSRigidBodyWalker> walker_;
  engine::Ref<FPSPlayer> player_;
};

}  // namespace game
