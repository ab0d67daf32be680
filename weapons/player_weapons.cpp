#include "weapons/player_weapons.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/prefab_asset.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "weapons/ironsights.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

namespace {
// AnimatorOf gives null for an empty slot or a weapon without an animator, so the test here spares
// the callers their own.
void Trigger(engine::Animator* a, std::string_view name) {
  if (a) a->SetTrigger(name);
}

void TraceSelected(int slot, const engine::GameObject* weapon, const char* reason) {
  engine::trace::Emit(kinds::WeaponSelected,
                      {{"slot", slot}, {"name", weapon ? std::string_view(weapon->name) : std::string_view()},
                       {"reason", reason}});
}
}  // namespace

void PlayerWeapons::Reflect(engine::TypeBuilder<PlayerWeapons>& t) {
  ZORN_FIELD(t, weaponOrder);
  ZORN_FIELD(t, grenadeOrder);
  ZORN_FIELD(t, firstWeapon);
  ZORN_FIELD(t, maxWeapons);
  ZORN_FIELD(t, backupWeapon);
  ZORN_FIELD(t, changesnd);
  ZORN_FIELD(t, sunLightObj);
  ZORN_FIELD(t, waterMuzzleFlashColor);
  ZORN_FIELD(t, shadeColor);
  ZORN_FIELD(t, shellParentTime);
  ZORN_FIELD(t, shellDzParentTime);
  ZORN_FIELD(t, shellBtParentTime);
  ZORN_FIELD(t, panel);
  t.message("SelectMyWeapon", &PlayerWeapons::SelectMyWeapon);
  t.message("DropWeapon", &PlayerWeapons::DropWeapon);
  t.message("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
  t.message("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons);
}

HeldWeapon* PlayerWeapons::currentWeapon() const { return CurrentWeaponBehaviorComponent; }

HeldWeapon* PlayerWeapons::weaponByNumber(int number) const { return WeaponAt(number); }

// A slot number can come from a key, a message or a scene field, so one out of range gives null,
// as do an empty entry and an object without a WeaponBehavior. With 6 entries, slots 0 to 5 are
// looked up. Callers have to test the result.
WeaponBehavior* PlayerWeapons::WeaponAt(int slot) const {
  if (slot < 0 || slot >= slotCount()) return nullptr;
  engine::GameObject* o = weaponOrder[static_cast<size_t>(slot)].get();
  return o ? o->GetComponent<WeaponBehavior>() : nullptr;
}

engine::Animator* PlayerWeapons::AnimatorOf(int slot) const {
  WeaponBehavior* w = WeaponAt(slot);
  return w ? w->gameObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
}

// Without a player the answer is 100, which the tests in this class take as alive, so no death
// drop starts.
float PlayerWeapons::HitPoints() const {
  FPSPlayer* p = player_.get();
  return p ? p->hitPoints : 100;
}

bool PlayerWeapons::Running() const {
  FPSRigidBodyWalker* w = walker_.get();
  return w && (w->sprintActive || (w->prone && w->moving));
}

// Without a main camera nothing is linked: HandleInput then returns at once and LateUpdate leaves
// the rig where it is. Start is the one caller, so the camera and the player have to exist by
// then.
void PlayerWeapons::Link() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  mainCam_ = &cam->transform();
  camera_ = cam->GetComponent<CameraControl>();
  playerObj_ = camera_ ? camera_->playerObj : engine::Ref<engine::GameObject>();
  if (engine::GameObject* p = playerObj_.get()) {
    input_ = p->GetComponent<InputControl>();
    walker_ = p->GetComponent<FPSRigidBodyWalker>();
    player_ = p->GetComponent<FPSPlayer>();
  }
}

// The first weapon is the one in hand from the moment the rig exists.
void PlayerWeapons::Awake() { CurrentWeaponBehaviorComponent = WeaponAt(firstWeapon); }

void PlayerWeapons::Start() {
  Link();
  CurrentWeaponBehaviorComponent = WeaponAt(firstWeapon);
  weaponBehaviors.clear();
  gameObject().GetComponentsInChildren(weaponBehaviors, true);
  aSources.clear();
  gameObject().GetComponents(aSources);
  // Added after aSources was gathered, so that list holds just the sources the object already had.
  // DropWeapon and Update take index 1 as the weapon's loop, and this source must not end up
  // there.
  aSource = gameObject().AddComponent<engine::AudioSource>();
  aSource->playOnAwake = false;
  aSource->spatialBlend = 0;
  // The numbers have to be given out before grenadeWeapon is read from the first grenade below;
  // otherwise it would hold whatever number the weapon had before.
  for (int i = 0; i < slotCount(); ++i)
    if (WeaponBehavior* w = WeaponAt(i)) w->weaponNumber = i;
  currentGrenade = 0;
  engine::GameObject* firstGrenade = grenadeOrder.empty() ? nullptr : grenadeOrder.front().get();
  GrenadeWeaponBehaviorComponent = firstGrenade ? firstGrenade->GetComponent<WeaponBehavior>() : nullptr;
  if (GrenadeWeaponBehaviorComponent) grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
  WeaponBehavior* first = WeaponAt(firstWeapon);
  // Slot 0 needs no ownership, so it is the fallback when the first weapon is missing or not
  // owned.
  SelectWeapon(first && first->haveWeapon ? firstWeapon : 0, false, false, "start");
  // These flags have to be set before the count that follows, or an owned backup weapon would be
  // counted in totalWeapons.
  if (WeaponBehavior* backup = WeaponAt(backupWeapon)) {
    backup->droppable = false;
    backup->addsToTotalWeaps = false;
  }
  UpdateTotalWeapons();
  if (!sunLightObj) {
    std::vector<engine::Light*> lights;
    world().FindObjectsOfType(lights);
    for (engine::Light* l : lights)
      if (l->lightType == engine::LightType::Directional && l->isActiveAndEnabled()) {
        sunLightObj = &l->transform();
        break;
      }
  }
}

// Starts at slot 1, so the empty hands are left out, and Start takes the backup weapon out through
// addsToTotalWeaps. Owning the backup and two counted weapons gives 2. DropWeapon reads 0 as the
// sign to fall back, so the count has to be renewed whenever haveWeapon changes.
void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (int i = 1; i < slotCount(); ++i)
    if (WeaponBehavior* w = WeaponAt(i); w && w->haveWeapon && w->addsToTotalWeaps) ++totalWeapons;
}

// Works on the list filled by Start, so a call before that gives nothing.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
  for (WeaponBehavior* w : weaponBehaviors) {
    w->haveWeapon = true;
    w->ammo = w->maxAmmo;
  }
  UpdateTotalWeapons();
}

// The panel closes even when the routine refuses the slot.
void PlayerWeapons::SelectMyWeapon(int slot) {
  SelectWeapon(slot, false, false, "panel");
  engine::SetActive(panel, false);
}

// Outside the quiet start, currentSlot changes only when the new weapon is raised, 0.2 s after the
// request. A caller must not expect the new weapon to be in hand on return.
void PlayerWeapons::SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow, const char* reason) {
  StartRoutine("SelectWeapon", SwitchRoutine(slot, isOffhandThrow, endOffhandThrow, reason));
}

// The reason is kept as a bare pointer across the wait and read at the very end, so it has to
// outlive the routine; the callers here pass string literals.
engine::Routine PlayerWeapons::SwitchRoutine(int slot, bool isOffhandThrow, bool endOffhandThrow,
                                             const char* reason) {
  engine::Animator* camAnim = mainCam_ ? mainCam_->gameObject().GetComponent<engine::Animator>() : nullptr;
  engine::Animator* weaponAnim = AnimatorOf(currentSlot);
  // Cleared before the checks, so even a refused request ends the automatic switch that follows a
  // drop.
  dropWeapon = false;
  WeaponBehavior* target = WeaponAt(slot);
  // Refused: not owned (the empty hands always are), not selectable except
  // for an off-hand throw, or a throw under way that this does not end.
  FPSRigidBodyWalker* walker = walker_.get();
  if (!target || (!target->haveWeapon && slot != 0) || (!target->cycleSelect && !isOffhandThrow) ||
      (walker && walker->hideWeapon) || (pullGrenadeState && !endOffhandThrow))
    co_return;
  // Qualifies asks for haveWeapon, so clearing it keeps next and previous from stopping at the
  // empty hands. Holstering still works, because the ownership check above exempts slot 0.
  if (slot != 0)
    if (WeaponBehavior* hands = WeaponAt(0)) hands->haveWeapon = false;

  if (FPSPlayer* p = player_.get()) p->zoomed = false;  // aiming ends
  WeaponBehavior* current = CurrentWeaponBehaviorComponent;
  if (current && current->useLight) {
    engine::SetActive(current->lightConeMesh, false);
    if (engine::Light* l = current->spot.get()) l->SetEnabled(false);
    if (engine::Light* l = current->point.get()) l->SetEnabled(false);
  }
  Ironsights* aim = nullptr;
  if (engine::GameObject* p = playerObj_.get()) aim = p->GetComponent<Ironsights>();
  if (current && aim) {
    // A reload that was not for a full clip is broken off part way: the animator is sent to
    // neutral and the count of rounds loaded so far starts over.
    if (aim->reloading && current->bulletsToReload != current->bulletsPerClip) {
      Trigger(weaponAnim, "Neutral");
      current->bulletsReloaded = 0;
    }
    aim->reloading = false;
    current->StopRoutine("Reload");
  }

  const double now = engine::Time::time();
  const double sinceLoad = engine::Time::timeSinceLevelLoad();
  switchTime = static_cast<float>(now);
  // Sound and camera motion start 1 s after the level loads, while the wait below has its own
  // limit, kStartQuietSeconds. Grenade display and off-hand throws switch without the sound.
  if (sinceLoad > 1) {
    if (!isOffhandThrow && !displayingGrenade && aSource && changesnd) {
      aSource->clip = changesnd;
      aSource->volume = 1;
      aSource->Play();
    }
    if (camAnim) {
      camAnim->speed = 1;
      camAnim->SetTrigger("CamSwitch");
    }
  }
  if (current && current->gameObject().activeSelf()) {
    if (Running()) {
      Trigger(weaponAnim, "SprintBack");
      current->sprintAnimState = true;
    } else {
      Trigger(weaponAnim, "Switch");
    }
  }
  const bool quiet = sinceLoad <= kStartQuietSeconds;
  if (!quiet) {
    // A vertical weapon gets the larger offset, -1.2 against -0.4, except in an off-hand throw.
    // The raise sets it back to 0.
    if (aim) aim->switchMove = target->verticalWeapon && !isOffhandThrow ? -1.2f : -0.4f;
    co_await engine::Wait(0.2f);
    if (engine::GameObject* p = playerObj_.get()) aim = p->GetComponent<Ironsights>();  // refound after the wait
  }

  // The raise: the target comes up, every other weapon is put away.
  const bool running = Running();
  const bool early = engine::Time::timeSinceLevelLoad() <= kStartQuietSeconds;
  for (int i = 0; i < slotCount(); ++i) {
    WeaponBehavior* w = WeaponAt(i);
    if (!w) continue;
    engine::Animator* anim = AnimatorOf(i);
    if (i == slot) {
      engine::GameObject& o = w->gameObject();
      CurrentWeaponBehaviorComponent = w;
      o.SetActive(true);
      if (endOffhandThrow) {
        w->isOffhandThrow = true;
        // Moves the switch start back so that the block ends sooner after a throw. Raised at 10.0,
        // switchTime becomes 9.5 and switching ends at 10.37; an ordinary switch requested at 9.8
        // and raised at 10.0 would hold until 10.67.
        switchTime = static_cast<float>(engine::Time::time() - 0.5);
      }
      w->InitializeWeapon();
      currentSlot = slot;
      if (aim) {
        aim->gunObj = &o;
        aim->WeaponBehaviorComponent = w;
      }
      // It starts low and is raised by the aim.
      engine::Vector3 p = o.transform().localPosition();
      // A local y of -0.1 becomes -0.5. The result is lower than the start for any y below 0.3.
      p.y = 2 * p.y - 0.3f;
      o.transform().SetLocalPosition(p);
      if (early) {
        Trigger(anim, "IdleForward");
      } else {
        if (aim) aim->switchMove = 0;
        if (running) {
          Trigger(anim, "SprintBack");
          w->sprintAnimState = true;
        } else {
          Trigger(anim, "SwitchReverse");
        }
      }
    } else {
      engine::GameObject& o = w->gameObject();
      o.transform().SetPosition(transform().position());
      if (o.activeSelf()) {
        Trigger(anim, "SprintBack");
        if (CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->sprintAnimState = true;
      }
      w->sprintState = true;
      o.SetActive(false);
    }
  }
  TraceSelected(slot, &target->gameObject(), reason);
}

// Passing endOffhandThrow gets the return past the check for a throw under way and shortens the
// input block. displayingGrenade is still set after this one second, so the return makes no switch
// sound.
engine::Routine PlayerWeapons::DisplayGrenadeSwitch() {
  co_await engine::Wait(1);
  SelectWeapon(prevWepToGrenIndex, false, true, "grenade_return");
}

void PlayerWeapons::DropWeapon(int slot) {
  WeaponBehavior* w = WeaponAt(slot);
  if (!w || !w->haveWeapon) return;
  w->haveWeapon = false;
  if (aSources.size() > 1 && aSources[1]) aSources[1]->Stop();
  const bool dying = HitPoints() < 1;
  const bool forward = input_ && input_->moveY > 0.1f;
  const bool backward = input_ && input_->moveY < -0.1f;
  const float force = dying ? (forward ? 4.0f : 2.0f) : (forward ? 8.0f : backward ? 2.0f : 4.0f);
  if ((currentSlot != backupWeapon || dying) && currentSlot != 0) dropWeapon = true;
  UpdateTotalWeapons();
  engine::trace::Emit(kinds::WeaponDropped, {{"slot", slot}, {"name", std::string_view(w->gameObject().name)},
                                             {"death", dying}});

  engine::GameObject* player = playerObj_.get();
  if (w->weaponDropObj && player) {
    const bool thirdPerson = camera_ && camera_->thirdPersonActive;
    const engine::Transform& pt = player->transform();
    const engine::Vector3 origin = thirdPerson || !mainCam_ ? pt.position() : mainCam_->position();
    const engine::Vector3 pos = origin + pt.forward() * 0.25f - engine::kUp * 0.25f;
    const engine::Quaternion rot = mainCam_ ? mainCam_->rotation() : pt.rotation();
    if (engine::GameObject* dropped = engine::InstantiatePrefab(world(), *w->weaponDropObj, nullptr, &pos, &rot)) {
      if (auto* rb = dropped->GetComponent<engine::Rigidbody>()) {
        rb->AddForce(pt.forward() * force, engine::ForceMode::Impulse);
        const engine::Transform& dt = dropped->transform();
        rb->AddTorque(dt.up() * (engine::Random::Value() > 0.5f ? 7.0f : -7.0f), engine::ForceMode::Impulse);
        rb->AddTorque(dt.right() * (engine::Random::Value() > 0.5f ? 7.0f : -7.0f), engine::ForceMode::Impulse);
      }
      // Its weapon pickup clears it away after the time it lies for.
      dropped->SendMessage("DestroyWeapon");
    }
  }

  if (dying) {
    SelectWeapon(0, false, false, "death");
  } else if (totalWeapons == 0 && currentSlot != 0 && currentSlot != backupWeapon) {
    WeaponBehavior* backup = WeaponAt(backupWeapon);
    if (backup && backup->haveWeapon && HitPoints() > 1) SelectWeapon(backupWeapon, false, false, "backup");
    else SelectWeapon(0, false, false, "backup");
  }
}

// After a drop the backup weapon is passed over, so the automatic change goes to a proper weapon
// while one is left.
bool PlayerWeapons::Qualifies(int slot) const {
  WeaponBehavior* w = WeaponAt(slot);
  return w && w->haveWeapon && w->cycleSelect && slot != currentSlot && !(dropWeapon && slot == backupWeapon);
}

// Walks down from the slot below the current one, then wraps to the top. With 5 slots and slot 2
// in hand it tries 1, 0, 4, 3; -1 means no other slot qualifies.
int PlayerWeapons::FindPrevious() const {
  for (int i = currentSlot - 1; i >= 0; --i)
    if (Qualifies(i)) return i;
  for (int i = slotCount() - 1; i > currentSlot; --i)
    if (Qualifies(i)) return i;
  return -1;
}

// The mirror of FindPrevious: from slot 2 of 5 it tries 3, 4, 0, 1.
int PlayerWeapons::FindNext() const {
  for (int i = currentSlot + 1; i < slotCount(); ++i)
    if (Qualifies(i)) return i;
  for (int i = 0; i < slotCount() - 1 && i < currentSlot; ++i)
    if (Qualifies(i)) return i;
  return -1;
}

// Runs first in Update, so HandleInput tests flags that match the current frame.
void PlayerWeapons::UpdateTimers(float now) {
  switching = now < switchTime + kSwitchSeconds;
  sprintSwitching = now < sprintSwitchTime + kSprintSwitchSeconds;
  // The flag outlasts the one-second display. Shown at 10.0, the grenade goes away at about 11.0
  // and the flag falls after 12.0; until then no other type can be chosen and no off-hand throw
  // can start.
  if (displayingGrenade && now > grenDisplayTime + 2) displayingGrenade = false;
}

void PlayerWeapons::Update() {
  const float now = static_cast<float>(engine::Time::time());
  UpdateTimers(now);
  WeaponBehavior* current = CurrentWeaponBehaviorComponent;

  if (cameraToggleState) {
    engine::Animator* anim = AnimatorOf(currentSlot);
    Trigger(anim, "IdleForward");
    if (current) current->gunAnglesTarget = engine::Vector3(0, 0, 0);
    if (camera_) camera_->CameraAnglesAnim = engine::Vector3(0, 0, 0);
    if (current && current->bulletsToReload < 2 && currentSlot != 0) Trigger(anim, "Neutral");
    if (mainCam_)
      if (auto* camAnim = mainCam_->gameObject().GetComponent<engine::Animator>()) {
        camAnim->speed = 1;
        camAnim->SetTrigger("CamIdle");
      }
    cameraToggleState = false;
  }

  // The thrown grenade gives way to the slot saved when the throw began. Clearing the flags
  // afterwards makes this happen once per throw and lets a new one start.
  if (grenadeThrownState) {
    SelectWeapon(prevWepToGrenIndex, false, true, "offhand_return");
    pullGrenadeState = false;
    grenadeThrownState = false;
    offhandThrowActive = false;
  }

  HandleInput(now);

  // The weapon's looping sound holds while the game is paused.
  if (aSources.size() > 1 && aSources[1]) {
    // audioPaused remembers that the pause was made here, so a loop that was not playing when the
    // game stopped is not resumed.
    engine::AudioSource* loop = aSources[1];
    if (engine::Time::timeScale() <= 0 && loop->isPlaying()) {
      loop->Pause();
      audioPaused = true;
    } else if (engine::Time::timeScale() > 0 && audioPaused) {
      loop->UnPause();
      audioPaused = false;
    }
  }
}

// The order matters: grenades come first, then dropping, the death drop, cycling, holstering and
// the number keys. Each early return holds back everything below it for this frame.
void PlayerWeapons::HandleInput(float now) {
  InputControl* in = input_.get();
  FPSRigidBodyWalker* walker = walker_.get();
  WeaponBehavior* current = CurrentWeaponBehaviorComponent;
  if (!in || engine::Time::timeSinceLevelLoad() <= kStartQuietSeconds || engine::Time::timeScale() <= 0) return;
  const bool alive = HitPoints() >= 1;
  // Held fire blocks switching only while the player is alive; otherwise a player who dies with
  // the trigger down would keep the weapon until letting go.
  if ((walker && walker->sprintActive && !walker->grounded) || switching || in->toggleCameraHold ||
      (in->fireHold && alive) || (walker && walker->holdingObject))
    return;
  const bool orbiting = camera_ && camera_->rotating;

  // Grenade type: the next owned one with ammunition, shown for a second.
  if (in->selectGrenPress && !displayingGrenade && !grenadeOrder.empty()) {
    auto usable = [&](int i) {
      engine::GameObject* o = grenadeOrder[static_cast<size_t>(i)].get();
      WeaponBehavior* g = o ? o->GetComponent<WeaponBehavior>() : nullptr;
      return g && g->haveWeapon && g->ammo > 0 ? g : nullptr;
    };
    const int count = static_cast<int>(grenadeOrder.size());
    // Only the direct neighbour is tried. With 3 grenades and index 2 the neighbour is 0; if that
    // one is not owned or has no ammunition, the index stays and the current type is shown,
    // provided it is usable itself.
    const int next = (currentGrenade + 1) % count;
    if (usable(next)) currentGrenade = next;
    if (WeaponBehavior* g = usable(currentGrenade)) {
      GrenadeWeaponBehaviorComponent = g;
      grenadeWeapon = g->weaponNumber;
      prevWepToGrenIndex = currentSlot;
      displayingGrenade = true;
      grenDisplayTime = now;
      SelectWeapon(grenadeWeapon, true, false, "grenade");
      StartRoutine("DisplayGrenadeSwitch", DisplayGrenadeSwitch());
    }
  }

  // Off-hand throw from another weapon.
  WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent;
  if (grenade && currentSlot != grenadeWeapon && grenade->ammo > 0 && !displayingGrenade && in->grenadeHold &&
      !pullGrenadeState && !orbiting) {
    if (current) current->CancelWeaponPull(false);
    offhandThrowActive = true;
    prevWepToGrenIndex = currentSlot;
    SelectWeapon(grenadeWeapon, true, false, "offhand");
    // Raised after the request, because a switch routine that already saw it would refuse the
    // grenade.
    pullGrenadeState = true;
    grenadeThrownState = false;
  }

  if (sprintSwitching) return;

  if ((in->dropPress || in->xboxDpadDownPress) && currentSlot != 0 && !pullGrenadeState &&
      !(walker && walker->sprintActive) && current && current->droppable && !current->dropWillDupe)
    DropWeapon(currentSlot);

  // A death during a switch is not lost: the checks above return early, deadDropped stays false
  // and the drop is made in a later frame. The flag then limits it to one drop.
  if (!alive && !deadDropped) {
    if (current) {
      current->droppable = true;
      if (engine::GameObject* flash = current->muzzleFlash.get())
        if (auto* r = flash->GetComponent<engine::Renderer>()) r->SetEnabled(false);
    }
    deadDropped = true;
    DropWeapon(currentSlot);
    return;
  }

  // While the camera orbits, the mouse wheel is ignored and the buttons still work. If both
  // directions are asked for, previous wins.
  const bool previous = (in->mouseWheel < 0 && !orbiting) || in->selectPrevPress || in->xboxDpadLeftPress;
  const bool next = (in->mouseWheel > 0 && !orbiting) || in->selectNextPress || in->xboxDpadRightPress ||
                    (dropWeapon && totalWeapons > 0);
  if (previous) {
    if (int slot = FindPrevious(); slot >= 0) SelectWeapon(slot, false, false, "previous");
  } else if (next) {
    if (int slot = FindNext(); slot >= 0) SelectWeapon(slot, false, false, dropWeapon ? "drop" : "next");
  }

  if (in->holsterPress) {
    if (currentSlot != 0) SelectWeapon(0, false, false, "holster");
    return;
  }
  const bool keys[] = {in->selectWeap1Press, in->selectWeap2Press, in->selectWeap3Press,
                       in->selectWeap4Press, in->selectWeap5Press, in->selectWeap6Press,
                       in->selectWeap7Press, in->selectWeap8Press, in->selectWeap9Press};
  // Key k means slot k, so with 6 slots keys 1 to 5 work and the empty hands have only the holster
  // key. The lowest pressed key is the one taken, and ownership is left to SwitchRoutine to check.
  for (int k = 1; k <= 9; ++k)
    if (keys[k - 1]) {
      if (k <= slotCount() - 1 && k != currentSlot) SelectWeapon(k, false, false, "number");
      break;
    }
}

// Only the position is copied here; the rotation is left alone.
void PlayerWeapons::LateUpdate() {
  if (engine::Transform* cam = mainCam_.get()) transform().SetPosition(cam->position());
}

}  // namespace game
