/*
 * Runs a spent casing from ejection to its return to the pool. InitializeShell sets the times and
 * the spin, Update lets the casing go and later recycles it, and the first collision plays a
 * sound. The casing is reused, so InitializeShell has to run on every ejection to reset its flags
 * and times.
 */
#include "weapons/shell_ejection.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "player/fps_player.h"
#include "player/smooth_mouse_look.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/play_clip_at.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace game {

void ShellEjection::Reflect(engine::TypeBuilder<ShellEjection>& t) {
  ZORN_FIELD(t, shellSounds);
  ZORN_FIELD(t, shellRotateUp);
  ZORN_FIELD(t, shellRotateSide);
  ZORN_FIELD(t, shellDuration);
}

void ShellEjection::Awake() { body_ = GetComponent<engine::Rigidbody>(); }

void ShellEjection::InitializeShell() {
  parentState = true;
  soundState = true;
  startTime = engine::Time::time();
  shellRemovalTime = startTime + shellDuration;
  // How long it rides with the weapon: shorter in slow motion and when aiming in the dead zone.
  float ride = 0.5f;
  // Later tests override earlier ones, so dead-zone aiming beats slow motion. With the inventory's
  // default times, a casing ejected at 10.0 is let go at 10.5, in slow motion at 10.2 and in
  // dead-zone aiming at 10.1.
  if (PlayerWeapons* inv = PlayerWeaponsComponent.get()) {
    ride = inv->shellParentTime;
    if (engine::Time::timeScale() < 1) ride = inv->shellBtParentTime;
    if (engine::Camera* cam = engine::Camera::main())
      if (engine::Transform* parent = cam->transform().parent())
        if (auto* look = parent->gameObject().GetComponent<SmoothMouseLook>(); look && look->dzAiming)
          ride = inv->shellDzParentTime;
  }
  releaseTime_ = startTime + ride;
  if (engine::Random::Value() > 0.5f) shellRotateUp = -shellRotateUp;
  rotateAmt = 0.1f;
  if (engine::Rigidbody* rb = body_.get()) {
    rb->maxAngularVelocity = 100;
    // Spin left from an earlier use has to be cleared before the torques are added; the other
    // order would wipe out the new spin.
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    rb->AddRelativeTorque(engine::kUp * (engine::Random::Range(0.1f, 0.175f) * shellRotateSide),
                          engine::ForceMode::Impulse);
    rb->AddRelativeTorque(engine::kRight * (engine::Random::Range(0.4f, 0.6f) * shellRotateUp),
                          engine::ForceMode::Impulse);
  }
}

// Let go of the weapon, keeping the player's speed.
void ShellEjection::Release() {
  parentState = false;
  KivObjectPool* pool = KivObjectPool::instance();
  if (pool && transform().parent() != &pool->transform()) transform().SetParent(&pool->transform(), true);
  if (engine::Rigidbody* rb = body_.get())
    if (FPSPlayer* p = FPSPlayerComponent.get())
      if (auto* playerBody = p->gameObject().GetComponent<engine::Rigidbody>())
        rb->SetVelocity(rb->velocity() + playerBody->velocity());
}

void ShellEjection::Update() {
  const double now = engine::Time::time();
  if (parentState && now >= releaseTime_) Release();
  // Ejected at 10.0 with a duration of 5, it goes back in the first frame after 15.0. Without a
  // pool it is just switched off.
  if (now > shellRemovalTime) {
    parentState = false;
    if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(shellPoolIndex, &gameObject());
    else gameObject().SetActive(false);
  }
}

void ShellEjection::OnCollisionEnter(const engine::Collision&) {
  if (!soundState) return;
  // Lowered before the list is checked, so a casing without sounds also does this once;
  // InitializeShell raises it again.
  soundState = false;
  if (shellSounds.empty()) return;
  const auto& clip = shellSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(shellSounds.size())))];
  PlayClipAt(clip, transform().position(), 0.75f, 1, 1, 1, 500);
}

}  // namespace game
