// The player's use ray (pick up, activate, order allies), the crosshair and
// the hit marker.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/npc_links.h"
#include "player/pickup_link.h"
#include "player/trace_kinds.h"
#include "player/weapon_links.h"

namespace game {

using engine::Time;
using engine::Vector3;

namespace {
constexpr float kTapWindow = 0.4f;
}  // namespace

// Falls back in steps: the held weapon's direction, then the camera's forward, then the body's, so
// a caller gets a direction even with no weapon and no camera.
Vector3 FPSPlayer::LookDirection() const {
  if (const HeldWeapon* w = currentWeapon()) return w->weaponLookDirection;
  const engine::Transform* cam = mainCamera();
  return cam ? cam->forward() : transform().forward();
}

// crosshairTextureState is the inverse of the argument: true while a pickup sprite shows. UseRay
// tests it to restore the aiming sprite once rather than on each call. The state is set even when
// there is no crosshair image.
void FPSPlayer::UpdateReticle(bool reticleType) {
  crosshairTextureState = !reticleType;
  engine::Image* c = crosshair.get();
  if (!c) return;
  // The colours assigned below carry their own alpha. CrosshairVisibility decides the alpha, so
  // the current one is saved and put back.
  const float alpha = c->color.a;
  if (reticleType) {
    c->sprite = aimingReticle;
    c->color = reticleColor;
  } else {
    c->sprite = pickupTex ? pickupTex : pickupReticle;
    c->color = pickupReticleColor;
  }
  c->color.a = alpha;
}

// Turns the held button into one press time and one release time. useState holds the last seen
// level, so a button held over many calls is stamped once.
void FPSPlayer::UseLatches(float now) {
  const InputControl* in = InputComponent.get();
  if (!in) return;
  if (in->useHold && !useState) {
    useState = true;
    usePressTime = now;
    // The target is fixed at the press. UseRay compares it with what the ray hits later, so a tap
    // begun on one object can't pick up another; a press on nothing stores null.
    objToPickup = hitValid ? hit.collider : nullptr;
  } else if (!in->useHold && useState) {
    useState = false;
    useReleaseTime = now;
  }
}

// A weapon already owned, or one whose drop would duplicate, gets the refusing sprite unless the
// pickup is removed on use. Failing that, a full inventory shows the swap sprite, but only for a
// weapon that counts towards the total and isn't owned yet.
void FPSPlayer::ShowPickupIcon(const engine::Collider& c) {
  const PickupLink* p = c.gameObject().GetComponentInParent<PickupLink>();
  pickupTex = p && p->pickupIcon ? p->pickupIcon : pickupReticle;
  if (p && p->pickupKind == PickupKind::Weapon) {
    const InventoryLink* inv = inventory();
    const HeldWeapon* w = inv ? inv->weaponByNumber(p->weaponNumber) : nullptr;
    if (w && (w->haveWeapon || w->dropWillDupe) && !p->removeOnUse)
      pickupTex = noPickupReticle;
    else if (w && useSwapReticle && inv->totalWeapons >= inv->maxWeapons && w->addsToTotalWeaps && !w->haveWeapon)
      pickupTex = swapReticle;
  }
  UpdateReticle(false);
}

void FPSPlayer::UseRay(float now) {
  const InputControl* in = InputComponent.get();
  FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
  engine::Transform* cam = mainCamera();
  if (!in || !cam) return;
  HeldWeapon* w = currentWeapon();
  const AimLink* a = aim();
  const InventoryLink* inv = inventory();

  if (walker) {
    if (wasSprinting_ && !walker->sprintActive) sprintStopTime_ = now;
    wasSprinting_ = walker->sprintActive;
  }
  const bool busy = (a && a->reloading) || (w && w->lastReload) || (inv && inv->switching) ||
                    (walker && walker->holdingObject) || (walker && walker->sprintActive && in->moveY > 0) ||
                    now < sprintStopTime_ + 0.4f;
  if (busy) {
    hitValid = false;
    canBackstab = false;
    if (crosshairTextureState) UpdateReticle(true);
    return;
  }

  const bool third = CameraControlComponent && CameraControlComponent->thirdPersonActive;
  const float reach = reachDistance + (walker ? walker->playerHeightMod : 0);
  Vector3 origin = cam->position();
  Vector3 dir = third ? cam->forward() : LookDirection();
  if (third)
    origin += cam->forward() *
              (CameraControlComponent->zoomDistance + CameraControlComponent->currentDistance + 0.5f);
  hitValid = engine::Physics::Raycast(origin, dir, hit, reach, rayMask);

  if (hitValid && hit.collider) {
    engine::GameObject& obj = hit.collider->gameObject();
    const NpcLink* npcView = obj.layer() == layers::kNpc ? obj.GetComponentInParent<NpcLink>() : nullptr;
    if (npcView && w && w->meleeSwingDelay > 0) canBackstab = npcView->backstabbable();

    if (obj.CompareTag("Usable")) {
      const bool tap = useReleaseTime >= usePressTime && useReleaseTime - usePressTime < kTapWindow;
      if (pickUpBtnState && tap && now - usePressTime < kTapWindow && objToPickup.get() == hit.collider) {
        engine::Ref<engine::GameObject> target = &obj;
        const std::string path = engine::trace::On() ? obj.Path() : std::string();
        engine::trace::Emit(kinds::PlayerUse, {{"object", path}});
        const int picked = obj.SendMessageUpwards("PickUpItem", engine::Ref<engine::GameObject>(&gameObject()));
        if (picked > 0) engine::trace::Emit(kinds::PlayerPickup, {{"object", path}, {"handlers", picked}});
        if (engine::GameObject* still = target.get(); still && still->activeInHierarchy())
          still->SendMessageUpwards("ActivateObject");
        pickUpBtnState = false;
        if (walker) walker->cancelSprint = true;
        usePressTime = -8;
        objToPickup = nullptr;
        hitValid = false;
        UpdateReticle(true);
        return;
      }
      if (!in->useHold) ShowPickupIcon(*hit.collider);
      return;
    }

    if (auto* ally = obj.layer() == layers::kNpc ? obj.GetComponentInParent<NpcLink>() : nullptr;
        ally && ally->answersUse()) {
      pickupTex = pickupReticle;
      UpdateReticle(false);
      if (in->usePress) {
        ally->CommandNPC();
        if (walker) walker->cancelSprint = true;
      }
      return;
    }
    if (crosshairTextureState) UpdateReticle(true);
    return;
  }

  // Nothing within reach: a move order for the following allies.
  canBackstab = false;
  if (crosshairTextureState) UpdateReticle(true);
  if (now > moveCommandedTime + 0.5f && pickUpBtnState && in->useHold) {
    if (engine::Physics::Raycast(cam->position(), third ? cam->forward() : LookDirection(), hit2, 500, rayMask) &&
        hit2.collider && hit2.collider->gameObject().layer() == layers::kLevelObjects) {
      engine::GameObject* mgr = NPCMgrObj.get();
      if (SquadLink* squad = mgr ? mgr->GetComponent<SquadLink>() : nullptr) {
        squad->MoveFolowingNpcs(hit2.point);
      } else {
        WarnOnce(Missing::NpcManager, "FPSPlayer: no \"NPC Manager\" object with an NPC registry; the move order goes nowhere");
      }
      moveCommandedTime = now;
      pickUpBtnState = false;
    }
  }
}

void FPSPlayer::UpdateHitmarker(float now) {
  engine::Image* marker = hitmarker.get();
  if (!marker) return;
  const HeldWeapon* w = currentWeapon();
  const bool show = now < hitTime + 0.3f && !(w && (w->meleeSwingDelay > 0 || w->meleeActive));
  // hitMarkerState lets the image and sound change only on the edges. A further hit while the
  // marker shows prolongs it without playing the sound again.
  if (show && !hitMarkerState) {
    hitMarkerState = true;
    marker->SetEnabled(true);
    if (engine::AudioSource* s = hitmarkfx.get(); s && hitMarker) {
      s->clip = hitMarker;
      s->volume = 1;
      s->Play();
    }
  } else if (!show && hitMarkerState) {
    hitMarkerState = false;
    marker->SetEnabled(false);
  }
}

void FPSPlayer::CrosshairVisibility(float now) {
  engine::Image* c = crosshair.get();
  if (!c) return;
  const HeldWeapon* w = currentWeapon();
  const AimLink* a = aim();
  const auto* pivot = dynamic_cast<const PivotLink*>(pivotComponent_.get());
  const bool third = CameraControlComponent && CameraControlComponent->thirdPersonActive;
  if (!third) {
    const bool keepsIt = !w || w->unarmed || (w->meleeSwingDelay > 0 && !w->zoomIsBlock);
    const bool aimCounts = pivot && pivot->deadzoneLooking ? w && w->zoomIsBlock : true;
    const bool hide = (a && a->reloading) || (zoomed && aimCounts && !keepsIt && !w->showZoomedCrosshair);
    // Hiding is immediate, but showing waits until 0.2 s after the zoom stops and, with a weapon,
    // for the reload time to pass unless bulletsPerClip equals bulletsToReload.
    if (hide) {
      crosshairVisibleState = false;
    } else if (!crosshairVisibleState && now > zoomStopTime + 0.2f &&
               (!w || w->bulletsPerClip == w->bulletsToReload || now > w->reloadLastStartTime + w->reloadLastTime)) {
      crosshairVisibleState = true;
    }
  } else {
    crosshairVisibleState = true;
  }
  c->SetEnabled(crosshairVisibleState);

  // The first matching case wins: a disabled crosshair is clear even under a deadzone mode. Where
  // none matches, the starting alpha stands.
  float alpha = crosshairStartAlpha_;
  if (!crosshairEnabled || (w && !w->showAimingCrosshair))
    alpha = 0;
  else if (pivot && pivot->deadzoneZooming && !third)
    alpha = zoomed ? 1 : pivot->swayLeadingMode ? crosshairStartAlpha_ : 0;
  else if (pivot && pivot->deadzoneLooking)
    alpha = 1;
  c->color.a = alpha;
}

void FPSPlayer::LateUpdate() {
  engine::Transform* cam = mainCamera();
  const auto* pivot = dynamic_cast<const PivotLink*>(pivotComponent_.get());
  camCrosshairPos = {0.5f, 0.5f};
  const HeldWeapon* w = currentWeapon();
  const bool followsWeapon = pivot && (pivot->deadzoneLooking || pivot->deadzoneZooming || pivot->leadingCrosshair);
  if (cam && (followsWeapon || raycastCrosshair) && w && !w->unarmed) {
    engine::Camera* camera = cam->gameObject().GetComponent<engine::Camera>();
    engine::RaycastHit aimHit;
    Vector3 point = engine::Physics::Raycast(cam->position(), w->weaponLookDirection, aimHit, 100, rayMask)
                        ? aimHit.point
                        : w->origin + (pivotComponent_ ? pivotComponent_->transform().forward() : cam->forward()) * 200.0f;
    if (camera) {
      const Vector3 v = camera->WorldToViewportPoint(point);
      camCrosshairPos = {v.x, v.y};
    }
  }
  for (engine::Image* img : {crosshair.get(), hitmarker.get()}) {
    if (!img) continue;
    if (auto* rt = img->gameObject().GetComponent<engine::RectTransform>()) rt->anchorMin = rt->anchorMax = camCrosshairPos;
  }
  if (engine::Image* h = hitmarker.get()) {
    h->color = hitmarkerColor;
    h->color.a = 0.7f;
  }
}

}  // namespace game
