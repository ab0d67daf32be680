#pragma once
// Audio clips as assets, read by their path under assets/ with or without
// the extension:
//
//   - a sound file, WAV or Ogg Vorbis ("audio/Shot.wav"), decoded with
//     libsndfile: the clip's length comes from the file, its samples are
//     read when the sound output first plays it. A file that is there but
//     cannot be read gives a silent clip of length 0 with `error` set; the
//     source using it says so once, naming the object.
//   - a small JSON descriptor for a clip without audio data, which only
//     has a length: assets/audio/Cue.json  {"length": 2.5}
//     "length" is the duration in seconds at pitch 1 (a finite number, 0 or
//     more) and is the only key.
//
// The clip's name is the file's stem; its path is the asset path as written
// in the scene. When both a descriptor and a sound file have the stem, the
// descriptor wins (the resolver tries ".json" first).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string path;
  std::string name;
  float length = 0;
  std::string file;   // the sound file on disk; empty for descriptors and clips made in code
  int channels = 0;   // of the sound file
  int sampleRate = 0;
  std::string error;  // why the sound file could not be read

  bool hasAudioData() const { return !file.empty() && error.empty(); }
  // Decodes the whole sound file into 16-bit interleaved samples; false
  // (with `why`) when it fails.
  bool ReadSamples(std::vector<int16_t>& out, std::string& why) const;

  // Reads a descriptor or a sound file; null with the reason (naming the
  // file) when the path is refused, the file missing or a descriptor bad.
  static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string& why);
  // Opens a sound file on disk (tests, tools); on failure `error` is set.
  static std::shared_ptr<AudioClip> OpenSoundFile(const std::string& file);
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
