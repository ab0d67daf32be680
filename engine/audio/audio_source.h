#pragma once
// A sound player on an object. There is no sound output yet: a source is the
// state the game logic reads (what plays, whether it still plays) and the
// window will hand to a mixer later.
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
  // Mixer settings, kept for the sound output to come.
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

  void OnEnable() override;
  void OnDisable() override;

  // Called by the audio system each frame the listener is not paused, with
  // the audio clock's advance; returns whether anything is still going.
  bool Advance(double delta, double audioNow);

 private:
  void Track();
  struct OneShot {
    double remaining = 0;  // seconds at pitch 1
    float volume = 0;
  };
  std::array<OneShot, kMaxOneShots> oneShots_{};
  double position_ = 0;
  double scheduledAt_ = 0;
  bool playing_ = false;
  bool scheduled_ = false;
  bool paused_ = false;
  bool tracked_ = false;
};

}  // namespace engine
