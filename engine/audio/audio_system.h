#pragma once
// The audio system of a world: advances every playing source on the audio
// clock once per frame (before any component runs) and holds the global
// listener state. It joins a world the first time something plays or the
// listener is touched.
//
// Decision on the audio clock: it keeps running in real time while the
// listener is paused (as it does at time scale 0); only the sources stand
// still. TimeState::audioRunning (the clock stalls, e.g. no sound device)
// is left to the runner.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  // The world's audio system (every world has one from the start).
  static AudioSystem& Of(World& world);

  bool paused = false;
  float volume = 1;

  void Track(AudioSource* source);
  size_t trackedCount() const { return tracked_.size(); }
  // Sources that are or were playing this frame (entries may read as null).
  const std::vector<Ref<AudioSource>>& tracked() const { return tracked_; }

  void BeginFrame() override;

 private:
  World& world_;
  std::vector<Ref<AudioSource>> tracked_;
  double lastAudioTime_;
};

// The global listener, for the current world.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace engine
