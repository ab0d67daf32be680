#pragma once
// The window's sound: the world's audio sources mirrored on the sound
// device through OpenAL each frame. Clips are decoded once, when first
// played; a fixed set of voices is made at start, so playing allocates
// nothing once every clip has been heard. Without a device the game says
// so once and runs silent.
#include <memory>

namespace engine {
class World;
}

namespace app {

class SoundOutput {
 public:
  SoundOutput();
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Opens the default device; false (logged once) when there is none.
  bool Open();
  bool open() const { return impl_ != nullptr; }
  // Brings the device in line with the world's sources and listener.
  void Sync(engine::World& world);
  void Close();

  // Voices in use, and those of them the device is playing now.
  int busyVoices() const;
  int playingVoices() const;

  static constexpr int kVoices = 32;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app
