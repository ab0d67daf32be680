/*
 * Steps the registered sources by the audio clock's advance each frame and drops those that have
 * finished or been destroyed. AudioListener's static calls reach the same state through the
 * current world; without one, getters return defaults and setters do nothing.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace engine {

// Starting from the current clock keeps time before the system existed out of the first delta.
AudioSystem::AudioSystem(World& world) : world_(world), lastAudioTime_(world.time().audioTime) {
  tracked_.reserve(64);
}

AudioSystem& AudioSystem::Of(World& world) { return world.GetOrAddSystem<AudioSystem>(); }

// Does not look for duplicates; AudioSource::Track guards against them.
void AudioSystem::Track(AudioSource* source) { tracked_.push_back(Ref<AudioSource>(source)); }

void AudioSystem::BeginFrame() {
  const double now = world_.time().audioTime;
  const double delta = now - lastAudioTime_;
  // Updated before the early return, so time spent paused is not added in one jump on resuming.
  lastAudioTime_ = now;
  if (paused || tracked_.empty()) return;
  size_t keep = 0;
  for (size_t i = 0; i < tracked_.size(); ++i) {
    AudioSource* s = tracked_[i].get();
    if (s && s->Advance(delta, now)) tracked_[keep++] = tracked_[i];
  }
  tracked_.resize(keep);
}

namespace {
AudioSystem* Current() {
  World* w = World::CurrentOrNull();
  return w ? &AudioSystem::Of(*w) : nullptr;
}
}  // namespace

bool AudioListener::pause() {
  const AudioSystem* s = Current();
  return s && s->paused;
}

void AudioListener::SetPause(bool paused) {
  if (AudioSystem* s = Current()) s->paused = paused;
}

float AudioListener::volume() {
  const AudioSystem* s = Current();
  return s ? s->volume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* s = Current()) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
