// The player's per-frame vitals: the kit's menu and pause keys, slow motion,
// regeneration, hunger and thirst, and the aiming state.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/widgets/text.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/kit_menu.h"
#include "player/weapon_links.h"

namespace game {

using engine::Time;

bool FPSPlayer::HoldingBreath() const {
  const FPSRigidBodyWalker* w = FPSWalkerComponent.get();
  return w && w->holdingBreath;
}

void FPSPlayer::Update() {
  // Back on your feet (a scene or a test set the hit points again).
  if (!dead()) deathHandled_ = false;
  // These two run before the frozen-time check: the menu and pause keys must still work at time
  // scale 0, or nothing here could unfreeze the game.
  KitKeys();
  BulletTime();
  if (Time::timeScale() <= 0) return;
  const float now = static_cast<float>(Time::time());

  // The delay picks the aiming style in ZoomState: 0 means hold to aim, 999 makes each press a
  // toggle, and 0.4 allows both.
  if (AimLink* a = aim()) zoomDelay = a->zoomMode == 0 ? 0.0f : a->zoomMode == 1 ? 999.0f : 0.4f;

  // The step is cut to what is missing: at 99.8 of 100, a step of 0.4 becomes 0.2. It stays above
  // zero here, so HealPlayer does not take it for a hit.
  if (regenerateHealth && hitPoints < maxRegenHealth && now > timeLastDamaged + healthRegenDelay)
    HealPlayer(std::min(healthRegenRate * Time::deltaTime(), maxRegenHealth - hitPoints), false);

  Meters(now);
  ZoomState(now);
  UpdateHitmarker(now);
  CrosshairVisibility(now);
  UseLatches(now);
  UseRay(now);
  // Updated last, so the calls above run with the previous frame's value.
  if (const InputControl* in = InputComponent.get()) pickUpBtnState = !in->useHold;
}

void FPSPlayer::ToggleMenu() {
  engine::Component* menu = menuComponent_.get();
  if (menu) menu->SetEnabled(!menu->enabled());
  // Without a menu component the flag alone is flipped, and time still freezes and resumes.
  menuDisplayed = menu ? menu->enabled() : !menuDisplayed;
  // Cleared before the time scale is chosen, so closing the menu restores menuTime. Opening it
  // over a pause leaves paused set and time at 0.
  if (!menuDisplayed) paused = false;
  if (Time::timeScale() == 0) {
    Time::SetTimeScale(paused ? 0 : menuTime);
  } else {
    if (!paused) menuTime = Time::timeScale();
    Time::SetTimeScale(0);
  }
}

void FPSPlayer::KitKeys() {
  const InputControl* in = InputComponent.get();
  if (!in) return;
  if (in->menuPress) {
    auto* link = dynamic_cast<KitMenuLink*>(menuComponent_.get());
    if (link && link->useMainMenu) ToggleMenu();
  }
  if (in->pausePress && pauseHidesCursor) {
    if (Time::timeScale() == 0) {
      paused = false;
      Time::SetTimeScale(pauseTime);
    } else {
      paused = true;
      // The current scale is remembered rather than assumed to be 1, so a pause during slow motion
      // resumes at 0.35.
      pauseTime = Time::timeScale();
      Time::SetTimeScale(0);
    }
  }
}

void FPSPlayer::BulletTime() {
  if (!allowBulletTime) return;
  FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
  if (const InputControl* in = InputComponent.get(); in && in->bulletTimePress) {
    bulletTimeActive = !bulletTimeActive;
    // The lower limit of 1 keeps a small sloMoMoveSpeed from slowing the player further.
    if (walker) walker->moveSpeedMult = bulletTimeActive ? std::max(1.0f, sloMoMoveSpeed) : 1.0f;
  }
  float scale = Time::timeScale();
  for (const auto* s : {&otherfx, &hitmarkfx})
    if (engine::AudioSource* src = s->get()) src->pitch = scale;
  // A frozen game must stop here, or the physics step would be set to 0 and the easing would
  // unfreeze time.
  if (scale <= 0) return;
  // The step shrinks with time, 0.02 at a scale of 0.35 becoming 0.007, so physics keeps its rate
  // per real second.
  Time::SetFixedDeltaTime(initialFixedTime * scale);
  // Eased on real time, so slow motion takes as long to enter as to leave.
  const float step = 3 * Time::unscaledDeltaTime();
  if (bulletTimeActive) {
    if (!bullettimefxstate) {
      PlaySound(enterBulletTimeFx);
      bullettimefxstate = true;
    }
    // At 3 per real second, going from 1 to 0.35 takes about 0.22 seconds.
    scale = engine::MoveTowards(scale, bulletTimeSpeed, step);
  } else {
    if (bullettimefxstate) {
      PlaySound(exitBulletTimeFx);
      bullettimefxstate = false;
      returning_ = true;
      if (walker) walker->moveSpeedMult = 1;
    }
    // Only the way back from slow motion: a time scale someone else set stays.
    if (returning_) {
      scale = engine::MoveTowards(scale, 1.0f, step);
      // The last stretch snaps, 0.96 becoming 1, so the exact comparison below can end the return.
      if (std::abs(1 - scale) < 0.05f) scale = 1;
      returning_ = scale != 1;
    }
  }
  if (scale != Time::timeScale()) {
    Time::SetTimeScale(scale);
    // The step set earlier used the old scale and has to follow the new one.
    Time::SetFixedDeltaTime(initialFixedTime * scale);
  }
}

namespace {
// A meter runs only while its HUD shows it. A scene without the meter's HUD
// objects runs it unseen.
bool MeterShown(const engine::Ref<engine::GameObject>& hud, const engine::Ref<engine::Text>& text) {
  if (const engine::GameObject* g = hud.get()) return g->activeInHierarchy();
  if (const engine::Text* t = text.get()) return t->enabled() && t->gameObject().activeInHierarchy();
  return true;
}
}  // namespace

void FPSPlayer::Meters(float now) {
  if (usePlayerHunger && MeterShown(hungerHud, hungerText)) {
    if (now > lastHungerTime + hungerInterval) UpdateHunger(1);
    // The damage comes on top of a full meter, at most once per starveInterval.
    if (hungerPoints >= maxHungerPoints && hitPoints > 0 && now > lastStarveTime + starveInterval) {
      // HealPlayer sends no death message for a meter tick, so the change from alive to dead is
      // detected around the call.
      const bool wasAlive = !dead();
      damageSource_ = "hunger";
      HealPlayer(starveDmgAmt, true);
      damageSource_ = "none";
      PainFlash(0);
      if (wasAlive && dead()) SendMessage("Die");
      // Starving also restarts the regeneration delay.
      timeLastDamaged = lastStarveTime = now;
    }
  } else if (!usePlayerHunger) {
    engine::SetActive(hungerHud, false);
  }
  if (usePlayerThirst && MeterShown(thirstHud, thirstText)) {
    if (now > lastThirstTime + thirstInterval) UpdateThirst(1);
    if (thirstPoints >= maxThirstPoints && hitPoints > 0 && now > lastThirstDmgTime + thirstDmgInterval) {
      const bool wasAlive = !dead();
      damageSource_ = "thirst";
      HealPlayer(thirstDmgAmt, true);
      damageSource_ = "none";
      PainFlash(0);
      if (wasAlive && dead()) Die();
      timeLastDamaged = lastThirstDmgTime = now;
    }
  } else if (!usePlayerThirst) {
    engine::SetActive(thirstHud, false);
  }
}

void FPSPlayer::ZoomState(float now) {
  const InputControl* in = InputComponent.get();
  if (!in) return;
  const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
  const HeldWeapon* w = currentWeapon();
  const AimLink* a = aim();
  const bool crawling = walker && walker->proneMove;
  const bool allowed = in->zoomHold && w && w->canZoom && !blockState && !(a && a->reloading) && !crawling &&
                       !(walker && walker->hideWeapon);
  const float window = zoomDelay * Time::timeScale();
  // Losing permission counts as letting go of the button. A reload ends a long aim, and if the
  // button is still held afterwards, that counts as a new press and aims again.
  if (allowed) {
    if (!zoomStartState) {
      zoomStart = now;
      zoomStartState = true;
      zoomEndState = false;
      if (zoomEnd - now < window) zoomed = !zoomed;
    }
  } else {
    if (!in->zoomHold) blockState = false;
    if (!zoomEndState) {
      zoomEnd = now;
      zoomEndState = true;
      zoomStartState = false;
      // With a window of 0.4, a release after 0.2 seconds keeps the aim and one after 1 second
      // ends it. The window scales with slow motion, so it feels the same in real time.
      if (now - zoomStart > window) zoomed = false;
    }
  }
  if (crawling) zoomed = false;
  // Comparing with the last frame also catches an aim that ApplyDamage cancelled in between.
  if (!zoomed && wasAiming_) zoomStopTime = now;
  wasAiming_ = zoomed;
}

}  // namespace game
