#pragma once
// Audio clips as assets. For now a clip is what the game logic needs of a
// sound: a name and a length. A clip file is a small JSON descriptor under
// assets/, read by its path with or without the ".json" extension:
//
//   assets/audio/LevelComplete.json     {"length": 2.5}
//
// "length" is the clip's duration in seconds at pitch 1 (a finite number,
// 0 or more) and is the only key. The clip's name is the file's stem
// ("LevelComplete"); its path is the asset path as written in the scene.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
  std::string path;
  std::string name;
  float length = 0;

  // Reads a descriptor; null with the reason (naming the file) when the
  // file is missing or bad.
  static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string& why);
  // A clip made in code (tests, generated sounds).
  static std::shared_ptr<const AudioClip> Make(std::string name, float length);
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<AudioClip> {
  static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string& why) {
    return AudioClip::Load(path, why);
  }
  static std::string PathOf(const AudioClip& c) { return c.path; }
};

}  // namespace engine
