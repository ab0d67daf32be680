#include "weapons/grenade_object.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/trace_kinds.h"

namespace game {

void GrenadeObject::Reflect(engine::TypeBuilder<GrenadeObject>& t) { ZORN_FIELD(t, fuseTimeAmt); }

// Re-arms a pooled grenade, whose `exploded_` is still true from its last use.
void GrenadeObject::OnEnable() {
  startTime = engine::Time::time();
  exploded_ = false;
}

void GrenadeObject::Thrown(float fuse) {
  fuseTimeAmt = fuse;
  kinds::TraceProjectile("spawned", "grenade", gameObject().name, transform().position());
}

void GrenadeObject::Update() {
  if (!exploded_ && engine::Time::time() > startTime + fuseTimeAmt) Detonate();
}

void GrenadeObject::Detonate() {
  if (exploded_) return;
  exploded_ = true;
  kinds::TraceProjectile("exploded", "grenade", gameObject().name, transform().position());
  // Its explosive takes it from here, back to the pool included.
  if (gameObject().SendMessage("Detonate") > 0) return;
  if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(&gameObject());
  else gameObject().SetActive(false);
}

}  // namespace game
