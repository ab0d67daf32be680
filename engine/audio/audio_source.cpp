/*
 * Keeps the playing state of one source: a main clip, which may wait for a scheduled time, and a
 * fixed set of one-shot slots. The play calls only set this state and register the source through
 * Track; Advance, called by the audio system, then moves positions on and ends what has run out.
 * When Advance returns false the system drops the source, and the next play call registers it
 * again.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Slack in seconds, so that rounding in the summed frame steps does not put off an end or a
// scheduled start by a frame.
constexpr double kEndEpsilon = 1e-6;
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("priority", &AudioSource::priority)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("panStereo", &AudioSource::panStereo)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("rolloffMode", &AudioSource::rolloffMode)
      .field("dopplerLevel", &AudioSource::dopplerLevel)
      .field("bypassEffects", &AudioSource::bypassEffects)
      .field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
      .field("bypassReverbZones", &AudioSource::bypassReverbZones);
}

void AudioSource::Track() {
  // The flag keeps the source in the system's list once; a second entry would advance it twice per
  // frame. Stop leaves it set, because the entry stays until the next Advance.
  if (tracked_) return;
  tracked_ = true;
  AudioSystem::Of(world()).Track(this);
}

void AudioSource::ReportBadClip(const AudioClip* c) {
  // The flag belongs to the source, not the clip: after one report, another bad clip on it goes
  // unreported.
  if (reported_ || !c || c->error.empty()) return;
  reported_ = true;
  Log::Error("Sound file \"" + c->path + "\" of \"" + gameObject().Path() + "\": " + c->error + "; it stays silent");
}

void AudioSource::Awake() { ReportBadClip(clip.get()); }

void AudioSource::TraceStart(const AudioClip& c, const char* how) const {
  if (trace::On()) trace::Emit(kinds::Sound, {{"clip", c.name}, {"object", gameObject().Path()}, {"how", how}});
}

float AudioSource::DistanceGain(float distance) const {
  // The floor keeps lo / d from dividing by zero, and raising hi to lo gives std::clamp the
  // ordered bounds it requires.
  const float lo = std::max(minDistance, 1e-4f);
  const float hi = std::max(maxDistance, lo);
  const float d = std::clamp(distance, lo, hi);
  // With distances 2 and 10, a listener 4 away gets (10 - 4) / 8 = 0.75. Equal bounds would divide
  // by zero, so they make a hard cut instead.
  if (rolloffMode == AudioRolloff::Linear) return hi > lo ? (hi - d) / (hi - lo) : (distance < hi ? 1.0f : 0.0f);
  return lo / d;
}

float AudioSource::GainAt(float distance) const {
  if (mute) return 0;
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  // Volume 0.8, blend 0.5 and a roll-off of 0.25 give 0.8 * (0.5 + 0.125) = 0.5.
  return std::max(0.0f, volume) * (1 - blend + blend * DistanceGain(distance));
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  ReportBadClip(clip.get());
  TraceStart(*clip, "play");
  ++playSerial_;
  playing_ = true;
  scheduled_ = false;
  paused_ = false;
  position_ = 0;
  Track();
}

void AudioSource::PlayScheduled(double audioTime) {
  if (!isActiveAndEnabled() || !clip) return;
  // A main clip already playing is cut off now, not when the new start comes due.
  playing_ = false;
  scheduled_ = true;
  scheduledAt_ = audioTime;
  paused_ = false;
  position_ = 0;
  Track();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  ReportBadClip(oneShot.get());
  TraceStart(*oneShot, "one_shot");
  // Takes the first free slot, else the one with the least time left. paused_ is not cleared, so a
  // one-shot started on a held source waits for UnPause.
  OneShot* slot = &oneShots_[0];
  for (OneShot& s : oneShots_) {
    if (s.remaining <= 0) {
      slot = &s;
      break;
    }
    if (s.remaining < slot->remaining) slot = &s;
  }
  slot->clip = oneShot;
  slot->serial = ++oneShotSerial_;
  slot->remaining = oneShot->length;
  // Fixed at the start: later changes to `volume` do not reach a running one-shot, though changes
  // to `pitch` do, through Advance.
  slot->volume = volume * volumeScale;
  if (slot->remaining <= 0) return;  // a clip of no length is over at once
  Track();
}

void AudioSource::Stop() {
  playing_ = false;
  scheduled_ = false;
  paused_ = false;
  position_ = 0;
  for (OneShot& s : oneShots_) s.remaining = 0;
}

void AudioSource::Pause() {
  // An idle source is not marked, or a later PlayOneShot would start out held.
  if (playing_ || scheduled_ || oneShotCount() > 0) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || scheduled_ || oneShotCount() > 0); }

int AudioSource::oneShotCount() const {
  int n = 0;
  for (const OneShot& s : oneShots_)
    if (s.remaining > 0) ++n;
  return n;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(double delta, double audioNow) {
  if (!paused_) {
    const double rate = std::fabs(static_cast<double>(pitch));
    if (scheduled_) {
      if (audioNow + kEndEpsilon >= scheduledAt_) {
        scheduled_ = false;
        playing_ = true;
        ++playSerial_;
        if (clip) TraceStart(*clip, "scheduled");
        // Starts as far in as the frame is late: due at 10, seen at 10.02 with pitch 2, it begins
        // at 0.04.
        position_ = (audioNow - scheduledAt_) * rate;
      }
    } else if (playing_) {
      position_ += delta * rate;
    }
    if (playing_) {
      const double length = clip ? clip->length : 0;
      if (position_ + kEndEpsilon >= length) {
        // Carries the overshoot into the next round: 2.6 in a 2.5 second clip becomes 0.1. The
        // length test keeps fmod from dividing by zero.
        if (loop && length > 0) {
          position_ = std::fmod(position_, length);
        } else {
          playing_ = false;
          position_ = 0;
        }
      }
    }
    for (OneShot& s : oneShots_) {
      if (s.remaining <= 0) continue;
      s.remaining -= delta * rate;
      if (s.remaining <= kEndEpsilon) s.remaining = 0;
    }
  }
  // paused_ is left out on purpose: a held source must stay in the list to go on after UnPause.
  tracked_ = playing_ || scheduled_ || oneShotCount() > 0;
  return tracked_;
}

}  // namespace engine
