/*
 * Plays one-shot sounds on copies borrowed from pool entry 0. PlayClipAt takes a copy, sets up its
 * audio source, starts it and arms the copy's TempAudioTimer, whose Update later deactivates the
 * object. That frees the copy without a call to RecyclePooledObj, since it was never moved from
 * its parent here.
 */
#include "weapons/play_clip_at.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "weapons/kiv_object_pool.h"

namespace game {

void TempAudioTimer::Reflect(engine::TypeBuilder<TempAudioTimer>& t) {
  ZORN_FIELD(t, aSource);
  ZORN_FIELD(t, obj);
}

void TempAudioTimer::Awake() {
  if (!aSource) aSource = GetComponent<engine::AudioSource>();
  if (!obj) obj = &gameObject();
}

void TempAudioTimer::StartTimer(float seconds) {
  // Arming again simply overwrites the deadline, so a copy reused mid-sound gets the new clip's
  // full time. At time 10 a 2.5 second clip ends at 12.5.
  offAt_ = engine::Time::time() + seconds;
  running_ = true;
}

void TempAudioTimer::Update() {
  if (!running_ || engine::Time::time() < offAt_) return;
  running_ = false;
  if (engine::GameObject* o = obj.get()) o->SetActive(false);
}

engine::AudioSource* PlayClipAt(const std::shared_ptr<const engine::AudioClip>& clip, const engine::Vector3& pos,
                                float vol, float blend, float pitch, float minDist, float maxDist) {
  if (!clip) return nullptr;
  KivObjectPool* pool = KivObjectPool::instance();
  engine::GameObject* o = pool ? pool->SpawnPooledObj(0, pos, engine::Identity()) : nullptr;
  TempAudioTimer* timer = o ? o->GetComponent<TempAudioTimer>() : nullptr;
  engine::AudioSource* source = timer ? timer->aSource.get() : nullptr;
  if (!source) return nullptr;
  source->clip = clip;
  source->spatialBlend = blend;
  source->minDistance = minDist;
  source->maxDistance = maxDist;
  source->volume = vol;
  source->pitch = pitch;
  source->Play();
  timer->StartTimer(clip->length);  // the clip's length whatever the pitch
  return source;
}

}  // namespace game
