/*
 * Ages a bullet hole's decal and moves its pooled holder with the surface it was made on.
 * InitializeDecal resets the clock, the opacity and the old surface, so it has to come before
 * AttachTo, which stores the holder's pose in the surface's space for Update to replay.
 */
#include "weapons/fade_out_decals.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_renderer.h"
#include "weapons/kiv_object_pool.h"

namespace game {

void FadeOutDecals::Reflect(engine::TypeBuilder<FadeOutDecals>& t) {
  ZORN_FIELD(t, markDuration);
  ZORN_FIELD(t, RendererComponent);
}

void FadeOutDecals::Awake() {
  if (!RendererComponent) RendererComponent = GetComponent<engine::MeshRenderer>();
  if (engine::Transform* p = transform().parent()) parentObj = &p->gameObject();
  // Vary adds to this stored size, so repeated calls do not build up: from 1, amounts of 0.2 and
  // then 0.1 give 1.2 and 1.1.
  baseScale_ = transform().localScale();
}

void FadeOutDecals::InitializeDecal() {
  startTime = engine::Time::time() + markDuration;
  surface_.reset();
  if (engine::MeshRenderer* r = RendererComponent.get()) {
    tempColor = engine::WithAlpha(r->material.color, 1);
    r->material.color = tempColor;
  }
}

void FadeOutDecals::Vary(float amount) {
  transform().SetLocalScale({baseScale_.x + amount, baseScale_.y, baseScale_.z + amount});
}

void FadeOutDecals::AttachTo(engine::Transform& surface) {
  engine::GameObject* holder = parentObj.get();
  if (!holder) return;
  surface_ = &surface;
  const engine::Quaternion inv = glm::inverse(surface.rotation());
  localPos_ = surface.InverseTransformPoint(holder->transform().position());
  localRot_ = inv * holder->transform().rotation();
}

void FadeOutDecals::Update() {
  engine::GameObject* holder = parentObj.get();
  if (engine::Transform* s = surface_.get(); s && holder)
    holder->transform().SetPositionAndRotation(s->TransformPoint(localPos_), s->rotation() * localRot_);
  const double now = engine::Time::time();
  // With `markDuration` 10, a hole made at 100 starts fading after 110, is clear by about 111 and
  // is handed back after 120.
  if (now <= startTime) return;
  if (engine::MeshRenderer* r = RendererComponent.get()) {
    tempColor = r->material.color;
    tempColor.a = engine::Clamp01(tempColor.a - engine::Time::deltaTime());
    r->material.color = tempColor;
  }
  if (now > startTime + markDuration && holder) {
    // Stops the following before the holder is reused.
    surface_.reset();
    if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(holder);
    else holder->SetActive(false);
  }
}

}  // namespace game
