#pragma once
// A sound player on an object: the state the game logic reads (what plays,
// whether it still plays), which the window's sound output mirrors on the
// sound device each frame. Headless runs never open a device.
//
// Timing: sources play on the audio clock (TimeState::audioTime), which runs
// in real time whatever the time scale. A clip plays for its length divided
// by |pitch| (pitch 0 holds it still); a looping clip plays until stopped.
// While the audio listener is paused (AudioListener::SetPause) nothing
// advances and playing sources stay "playing"; Pause holds one source, and
// isPlaying() is false while it is held. Disabling the source or
// deactivating its object stops it. Play on awake plays the clip each time
// the source becomes enabled and active.
//
// One-shots (PlayOneShot) overlap the main clip and each other (up to
// kMaxOneShots at once; a further one replaces the one closest to its end)
// and count as playing. Stop and Pause act on them too.
//
// Loudness: `volume` times, for a positioned source, the distance roll-off
// (DistanceGain) blended in by `spatialBlend`. Doppler shifts are not
// applied. A clip whose sound file cannot be read stays silent; the source
// says so once, naming the file and its object.
#include <array>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

enum class AudioRolloff { Logarithmic, Linear };
template <class E>
struct EnumNames;
template <>
struct EnumNames<AudioRolloff> {
  static constexpr const char* names[] = {"Logarithmic", "Linear"};
};

class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  static void Reflect(TypeBuilder<AudioSource>& t);
  static constexpr int kMaxOneShots = 8;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  int priority = 128;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  // Mixer settings.
  float spatialBlend = 0;  // 0 flat (2D), 1 positioned (3D)
  float panStereo = 0;
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
  float dopplerLevel = 1;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;

  // Plays `clip` from the start (restarts a playing or held one).
  void Play();
  // Plays `clip` from the start once the audio clock reaches `audioTime`;
  // counts as playing from the call on.
  void PlayScheduled(double audioTime);
  // Plays `oneShot` once over whatever else plays, at volume x volumeScale.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Position in the main clip, seconds.
  float time() const { return static_cast<float>(position_); }
  int oneShotCount() const;

  // Roll-off at `distance` from the listener, 0..1: Linear falls from 1 at
  // minDistance to 0 at maxDistance; Logarithmic is minDistance / distance,
  // 1 nearer than minDistance and held at its maxDistance value beyond.
  float DistanceGain(float distance) const;
  // What the output plays at: volume x roll-off blended by spatialBlend
  // (0 when muted).
  float GainAt(float distance) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the audio system each frame the listener is not paused, with
  // the audio clock's advance; returns whether anything is still going.
  bool Advance(double delta, double audioNow);

  // For the sound output. The main clip sounds while mainSounding(); each
  // start from the top (Play, a scheduled start coming due) gets a new
  // playSerial().
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    double remaining = 0;  // seconds at pitch 1
    float volume = 0;
    uint32_t serial = 0;
  };
  bool mainSounding() const { return playing_ && !paused_; }
  double position() const { return position_; }
  uint32_t playSerial() const { return playSerial_; }
  const std::array<OneShot, kMaxOneShots>& oneShots() const { return oneShots_; }

 private:
  void Track();
  void ReportBadClip(const AudioClip* c);
  void TraceStart(const AudioClip& c, const char* how) const;
  std::array<OneShot, kMaxOneShots> oneShots_{};
  double position_ = 0;
  double scheduledAt_ = 0;
  bool playing_ = false;
  bool scheduled_ = false;
  bool paused_ = false;
  bool tracked_ = false;
  bool reported_ = false;
  uint32_t playSerial_ = 0;
  uint32_t oneShotSerial_ = 0;
};

}  // namespace engine
