/*
 * Keeps a fixed pool of OpenAL sources in step with the world's audio sources. Sync sets the
 * listener from the main camera, then looks up a voice for the main clip and for each sounding
 * one-shot of a tracked source, starts it when the serial differs, and has Place update position,
 * pitch and gain. Voices that no sound claimed in that pass are released at its end. Sample data
 * is uploaded once per clip and shared by the voices playing it. A non-null impl_ stands for an
 * open device, so before Open succeeds Sync and Close do nothing and the voice counts are 0.
 */
#include "app/sound_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace app {

namespace {
// OpenAL is right-handed; our space is left-handed with +Z forward.
void ToAl(const engine::Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Flipping z turns forward (0, 0, 1) into (0, 0, -1), the direction an OpenAL listener faces by
  // default.
  out[2] = -v.z;
}
}  // namespace

struct SoundOutput::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Owner, slot and serial together identify the sound a voice plays, and count only while busy is
  // set. The seen mark is cleared and set again in each full Sync.
  struct Voice {
    ALuint source = 0;
    engine::Ref<engine::AudioSource> owner;
    int slot = -1;          // -1 the main clip, else the one-shot slot
    uint32_t serial = 0;    // which start of that clip it plays
    bool busy = false;
    bool seen = false;
  };
  std::array<Voice, kVoices> voices{};
  struct Buffer {
    std::shared_ptr<const engine::AudioClip> clip;  // keeps the key alive
    ALuint id = 0;
  };
  std::unordered_map<const engine::AudioClip*, Buffer> buffers;
  std::vector<int16_t> samples;  // decoding scratch
  bool listenerPaused = false;

  // An id of 0 is cached as well when decoding fails or gives no samples, so such a clip is
  // neither read nor reported again on later frames.
  ALuint BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) return it->second.id;
    Buffer b{clip, 0};
    std::string why;
    if (clip->ReadSamples(samples, why) && !samples.empty()) {
      alGenBuffers(1, &b.id);
      // alBufferData copies the samples, so the scratch vector is free for the next clip straight
      // away.
      alBufferData(b.id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                   static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->sampleRate);
    } else if (clip->hasAudioData()) {
      engine::Log::Error("Sound file \"" + clip->path + "\": " + why + "; it stays silent");
    }
    buffers.emplace(clip.get(), b);
    return b.id;
  }

  Voice* Find(const engine::AudioSource* s, int slot) {
    for (Voice& v : voices)
      if (v.busy && v.owner.get() == s && v.slot == slot) return &v;
    return nullptr;
  }
  Voice* Free() {
    for (Voice& v : voices)
      if (!v.busy) return &v;
    return nullptr;  // all voices in use: this sound is skipped
  }
  // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes before
  // the detach.
  void Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.busy = false;
    v.owner = nullptr;
  }
  void Start(Voice& v, const engine::AudioSource& s, int slot, uint32_t serial, ALuint buffer, bool loop, double offset,
             double length) {
    alSourceStop(v.source);
    v.owner = const_cast<engine::AudioSource*>(&s);
    v.slot = slot;
    v.serial = serial;
    v.busy = true;
    // A looping 3 s clip at offset 7.5 starts at 1.5; without the loop, 7.5 is past the end and
    // the voice stays busy but silent. A length of 0 also ends here, as the guard skips fmod and
    // no offset from 0 up is below it.
    if (loop && length > 0) offset = std::fmod(offset, length);
    if (offset >= length) return;  // already over: hold the voice silent
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v.source);
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, offset)));
  }
  void Place(Voice& v, const engine::AudioSource& s, float volume, const engine::Vector3& listener) {
    const engine::Vector3 p = s.transform().position();
    const bool positioned = s.spatialBlend >= 0.5f;
    ALfloat at[3];
    ToAl(p, at);
    // Blend is a switch here, not a mix: from 0.5 up the source sits at its world position, below
    // that it is pinned to the listener.
    alSourcei(v.source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
    if (positioned) alSource3f(v.source, AL_POSITION, at[0], at[1], at[2]);
    else alSource3f(v.source, AL_POSITION, 0, 0, 0);
    // A negative pitch plays forward at the same speed, so -1.5 becomes 1.5. OpenAL needs a pitch
    // above zero, hence the 0.01 floor; a pitch of exactly 0 is played as a pause further down.
    const float pitch = std::abs(s.pitch);
    alSourcef(v.source, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
    // Dividing by the source's volume and multiplying by the one passed in lets a one-shot bring
    // its own volume. The 1e-6 floor avoids a division by zero on a muted source.
    alSourcef(v.source, AL_GAIN, s.GainAt(glm::distance(p, listener)) / std::max(s.volume, 1e-6f) * volume);
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Only playing and paused states are switched. A voice that ran out is stopped, matches
    // neither test, and so is not started again from here.
    const bool hold = pitch == 0 || s.isPaused();
    if (hold && state == AL_PLAYING) alSourcePause(v.source);
    if (!hold && state == AL_PAUSED) alSourcePlay(v.source);
  }
};

SoundOutput::SoundOutput() = default;
SoundOutput::~SoundOutput() { Close(); }

bool SoundOutput::Open() {
  if (impl_) return true;
  auto m = std::make_unique<Impl>();
  // The library's own complaints would repeat ours on standard error.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  m->device = alcOpenDevice(nullptr);
  if (!m->device) {
    engine::Log::Warning("No sound device: the game runs silent");
    return false;
  }
  m->context = alcCreateContext(m->device, nullptr);
  if (!m->context || !alcMakeContextCurrent(m->context)) {
    engine::Log::Warning("No sound device (it refused a context): the game runs silent");
    if (m->context) alcDestroyContext(m->context);
    alcCloseDevice(m->device);
    return false;
  }
  // Roll-off is the sources' own (AudioSource::GainAt); no Doppler shift.
  alDistanceModel(AL_NONE);
  alDopplerFactor(0);
  for (Impl::Voice& v : m->voices) alGenSources(1, &v.source);
  m->buffers.reserve(64);
  // Ownership moves to impl_ only once everything is set up; the failure paths above have already
  // given back the device and context.
  impl_ = std::move(m);
  return true;
}

void SoundOutput::Close() {
  if (!impl_) return;
  Impl& m = *impl_;
  // Sources go before buffers because OpenAL will not delete a buffer that is still attached to a
  // source. Both need the context, which is therefore dropped last, before its device.
  for (Impl::Voice& v : m.voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [k, b] : m.buffers)
    if (b.id) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m.context);
  alcCloseDevice(m.device);
  impl_.reset();
}

int SoundOutput::busyVoices() const {
  int n = 0;
  if (impl_)
    for (const Impl::Voice& v : impl_->voices) n += v.busy;
  return n;
}

// Counts only what the device reports as playing, so paused voices and busy ones that ran out are
// left out.
int SoundOutput::playingVoices() const {
  int n = 0;
  if (impl_)
    for (const Impl::Voice& v : impl_->voices) {
      if (!v.busy) continue;
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      n += state == AL_PLAYING;
    }
  return n;
}

void SoundOutput::Sync(engine::World& world) {
  if (!impl_) return;
  Impl& m = *impl_;
  engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>();

  // The listener: on the main camera, at the listener's volume.
  engine::Vector3 ear(0);
  // Without a main camera, distances are measured from the origin and the device's listener stays
  // where it was last put.
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Transform& t = cam->transform();
    ear = t.position();
    ALfloat pos[3], orient[6];
    ToAl(ear, pos);
    ToAl(t.forward(), orient);
    ToAl(t.up(), orient + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orient);
  }
  const bool paused = audio && audio->paused;
  alListenerf(AL_GAIN, audio ? audio->volume : 1.0f);
  // Acts only when the pause flag flips. Resuming also wakes voices whose own source is paused,
  // but Place halts a claimed one again later in this same call.
  if (paused != m.listenerPaused) {
    m.listenerPaused = paused;
    for (Impl::Voice& v : m.voices) {
      if (!v.busy) continue;
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(v.source);
      if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
  }
  // Leaving here keeps paused voices assigned; going on could let Place resume them.
  if (paused) return;

  // Marks are cleared first and set by each sound still playing. With no audio system nothing is
  // marked, and the sweep at the end frees every voice.
  for (Impl::Voice& v : m.voices) v.seen = false;
  if (audio)
    for (const auto& ref : audio->tracked()) {
      engine::AudioSource* s = ref.get();
      if (!s) continue;
      // The main clip.
      Impl::Voice* v = m.Find(s, -1);
      if (s->mainSounding() && s->clip && s->clip->hasAudioData()) {
        // A changed serial means the clip was started anew, so the voice it already holds is
        // restarted rather than a second one taken.
        if (!v || v->serial != s->playSerial()) {
          const ALuint buffer = m.BufferFor(s->clip);
          if (!v) v = m.Free();
          // With buffer 0 a voice fresh from Free stays idle, and the busy test below passes over
          // it.
          if (v && buffer) m.Start(*v, *s, -1, s->playSerial(), buffer, s->loop, s->position(), s->clip->length);
        }
        if (v && v->busy) {
          v->seen = true;
          alSourcei(v->source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
          m.Place(*v, *s, s->volume, ear);
        }
      }
      // One-shots.
      const auto& shots = s->oneShots();
      for (int i = 0; i < engine::AudioSource::kMaxOneShots; ++i) {
        const engine::AudioSource::OneShot& o = shots[static_cast<size_t>(i)];
        // A paused source's one-shots go unmarked, so their voices are released. After the pause
        // they start again at length minus remaining: a 2 s clip with 0.5 s left resumes at 1.5.
        if (o.remaining <= 0 || s->isPaused() || !o.clip || !o.clip->hasAudioData()) continue;
        Impl::Voice* w = m.Find(s, i);
        if (!w || w->serial != o.serial) {
          const ALuint buffer = m.BufferFor(o.clip);
          if (!w) w = m.Free();
          if (w && buffer) m.Start(*w, *s, i, o.serial, buffer, false, o.clip->length - o.remaining, o.clip->length);
        }
        if (w && w->busy) {
          w->seen = true;
          m.Place(*w, *s, o.volume, ear);
        }
      }
    }
  // Whatever no source plays any more goes quiet. A voice that ran out a
  // moment before its source keeps its place, so it is not started again.
  for (Impl::Voice& v : m.voices)
    if (v.busy && !v.seen) m.Release(v);
}

}  // namespace app
