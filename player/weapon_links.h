#pragma once
// What the player's own components (vitals, walker, camera) read of the
// weapon side, and the few operations they call on it. The weapons folder
// sits above this one, so its components derive from these bases: the
// weapon in hand (`WeaponBehavior` : `HeldWeapon`), the aim component
// (`Ironsights` : `AimLink`, on the player object) and the inventory
// (`PlayerWeapons` : `InventoryLink`, on the weapon object) and the weapon
// pivot (`WeaponPivot` : `PivotLink`, below the sway holder). Fields keep the
// names the weapon components are configured by, and are reflected there
// (a component may declare inherited fields with ZORN_FIELD).
//
// The player finds them with a cross-cast: `obj->GetComponent<game::AimLink>()`
// works because every link is a polymorphic base of a component. A link is
// read in the frame it was found in, or refound; never kept across frames.
#include <memory>

#include "engine/math/types.h"

namespace engine {
struct AudioClip;
}

namespace game {

// The weapon in hand.
struct HeldWeaponState {
  // Configuration (scene fields of the weapon).
  bool unarmed = false;
  bool haveWeapon = false;        // the player owns it
  bool addsToTotalWeaps = true;   // counts toward the inventory's capacity
  bool dropWillDupe = false;      // dropping it would leave a second copy in the world
  int weaponNumber = 0;           // its slot in the inventory
  int bulletsPerClip = 30;
  int bulletsToReload = 50;
  float fireRate = 0.097f;
  float readyTimeAmt = 0;         // the ready delay in force after a switch
  float meleeSwingDelay = 0;      // non-zero: a melee weapon
  bool canZoom = true;
  bool canJumpZoom = true;        // may jump while aiming
  bool fpZoomForTp = false;       // scoped: aiming in third person goes first person
  bool showZoomedCrosshair = false;
  bool showAimingCrosshair = true;
  bool zoomIsBlock = false;       // aiming blocks instead
  float blockDefenseAmt = 0;      // share of a blocked hit taken off
  bool onlyBlockMelee = true;
  float blockCoverage = 0.5f;     // dot(player forward, to attacker) above which a block holds
  bool hitCancelsBlock = false;
  std::shared_ptr<const engine::AudioClip> blockSound;
  bool silent = false;            // NPCs do not hear its shots
  // Live state, kept current by the weapon every frame.
  float shootStartTime = -16;     // time of the last shot
  float reloadLastStartTime = -16;
  float reloadLastTime = 1.2f;
  bool lastReload = false;        // inside the closing animation of a reload
  bool meleeActive = false;       // an off-hand melee is running
  bool reloading = false;
  engine::Vector3 weaponLookDirection{0, 0, 1};
  engine::Vector3 origin{0, 0, 0};  // muzzle point, world space
};

class HeldWeapon : public HeldWeaponState {
 public:
  // Starts a reload when the magazine allows one (after a swim or climb, or
  // out of a sprint); true when it started.
  virtual bool CheckForReload() = 0;
  // Cancels a grenade pull or a bow draw in progress.
  virtual void CancelWeaponPull(bool silent) = 0;

 protected:
  ~HeldWeapon() = default;
};

// The aim component on the player object.
struct AimState {
  int zoomMode = 2;      // aim input: hold 0, toggle 1, both 2
  bool reloading = false;
  float jumpAmt = 0;     // landing dip of the weapon, written by the camera
  float side = 0;        // third-person offsets, written by the camera
  float raise = 0;
  bool dzAiming = false;  // dead-zone aiming with the sights up (written by the pivot)
  // Head-bob strengths of the stance, applied by the camera to its bob clips.
  engine::Vector2 camPositionBobAmt{1, 1};
  engine::Vector3 camAngleBobAmt{1, 1, 1};
  // How fast the camera's roll returns to level, in the air and under water.
  float rollReturnSpeed = 4;
  float rollReturnSpeedSwim = 2;
};

class AimLink : public AimState {
 public:
  virtual void PlayJumpAnim() = 0;
  virtual void PlayLandAnim() = 0;

 protected:
  ~AimLink() = default;
};

// The inventory on the weapon object.
struct InventoryState {
  float switchTime = -16;   // when the last switch started
  bool switching = false;   // within a switch
  int currentSlot = 0;      // the active slot of the weapon order (0: the bare hands)
  bool pullGrenadeState = false;
  bool offhandThrowActive = false;
  bool grenadeThrownState = false;  // a thrown grenade is still on its way out of the hand
  int maxWeapons = 10;      // capacity
  int totalWeapons = 0;     // owned weapons that count toward the capacity
};

class InventoryLink : public InventoryState {
 public:
  // The weapon in hand, or null (none yet, or between weapons).
  virtual HeldWeapon* currentWeapon() const = 0;
  // The weapon whose `weaponNumber` is `number`, or null.
  virtual HeldWeapon* weaponByNumber(int number) const {
    (void)number;
    return nullptr;
  }

 protected:
  ~InventoryLink() = default;
};

// The weapon pivot between the weapon holder and the weapons: its dead-zone
// aiming modes decide where the crosshair sits and how opaque it is.
struct PivotState {
  bool deadzoneLooking = false;   // dead-zone aiming is on
  bool deadzoneZooming = false;   // ... also while the sights are up
  bool swayLeadingMode = false;   // the weapon leads the view
  bool leadingCrosshair = false;  // ... and the crosshair follows it (set by the pivot)
};

class PivotLink : public PivotState {
 protected:
  virtual ~PivotLink() = default;
};

}  // namespace game
