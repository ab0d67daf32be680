/*
 * Turns an asset path or a file on disk into an AudioClip, and decodes its samples later on
 * request. Loading a sound file opens it only for its format and length; ReadSamples opens it
 * again for the data. An unresolved path or a bad descriptor gives null and a reason, while an
 * unreadable sound file still gives a clip that carries its own `error`.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/services/files.h"
#include "engine/services/resources.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string& why) {
  std::string reason;
  auto file = Resources::Resolve(path, &reason);
  if (!file) {
    why = "audio clip \"" + path + "\": " + reason;
    return nullptr;
  }
  const std::string shown = "audio clip file \"" + file->generic_string() + "\"";
  // The match is exact, so "Shot.WAV" falls through to the refusal below.
  if (file->extension() == ".wav" || file->extension() == ".ogg") {
    // Not null even for a broken file: the fault stays in clip->error and `why` is left untouched.
    std::shared_ptr<AudioClip> clip = OpenSoundFile(file->string());
    clip->path = path;
    return clip;
  }
  if (file->extension() != ".json") {
    why = shown + ": expected a .wav or .ogg sound file or a .json clip descriptor";
    return nullptr;
  }
  auto text = ReadFile(*file, &reason);
  if (!text) {
    why = shown + ": " + reason;
    return nullptr;
  }
  nlohmann::json j;
  if (!ParseJsonText(*text, j, reason)) {
    why = shown + ": expected a JSON object {\"length\": seconds}; " + reason;
    return nullptr;
  }
  // Must come before the loop, since it.key() throws on anything but an object.
  if (!j.is_object()) {
    why = shown + ": expected a JSON object {\"length\": seconds}";
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "length") {
      why = shown + ": unknown key " + QuotedExcerpt(it.key());
      return nullptr;
    }
  // contains() goes first because [] would insert a null under a missing key.
  if (!j.contains("length") || !j["length"].is_number()) {
    why = shown + ": \"length\" must be a number of seconds";
    return nullptr;
  }
  const double length = j["length"].get<double>();
  // Tested as a double, before the cast below: converting a value beyond float's range, such as
  // 1e39, is undefined.
  if (!FitsFloat(length) || length < 0) {
    why = shown + ": \"length\" must be 0 or more, got " + JsonExcerpt(j["length"]);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->name = file->stem().string();
  clip->length = static_cast<float>(length);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::OpenSoundFile(const std::string& file) {
  auto clip = std::make_shared<AudioClip>();
  clip->file = file;
  const size_t slash = file.find_last_of('/');
  const std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts at the last dot only: "/snd/Shot.v2.wav" is named "Shot.v2".
  clip->name = base.substr(0, base.find_last_of('.'));
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    clip->error = std::string("not a readable sound file (") + sf_strerror(nullptr) + ")";
    return clip;
  }
  sf_close(sf);
  // Keeps a zero sample rate out of the division below. A refused file leaves length, channels and
  // sampleRate at 0.
  if (info.samplerate <= 0 || info.channels <= 0 || info.channels > 2 || info.frames < 0) {
    clip->error = "unsupported sound file (" + std::to_string(info.channels) + " channels at " +
                  std::to_string(info.samplerate) + " Hz; mono or stereo only)";
    return clip;
  }
  clip->channels = info.channels;
  clip->sampleRate = info.samplerate;
  // 110250 frames at 44100 Hz give 2.5 seconds, whatever the channel count.
  clip->length = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
  return clip;
}

bool AudioClip::ReadSamples(std::vector<int16_t>& out, std::string& why) const {
  out.clear();
  if (!hasAudioData()) {
    why = error.empty() ? "the clip has no audio data" : error;
    return false;
  }
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    why = std::string("not a readable sound file (") + sf_strerror(nullptr) + ")";
    return false;
  }
  // A frame holds one sample per channel, so 1000 stereo frames need 2000 values.
  out.resize(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t got = sf_readf_short(sf, out.data(), info.frames);
  // Must be read before sf_close, which frees the handle.
  const int err = sf_error(sf);
  sf_close(sf);
  if (got <= 0 && info.frames > 0) {
    why = std::string("the sound data cannot be decoded (") + sf_error_number(err) + ")";
    out.clear();
    return false;
  }
  // A file that decodes short still succeeds with what it gave: 900 of 1000 stereo frames leave
  // 1800 values.
  out.resize(static_cast<size_t>(got) * info.channels);
  return true;
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = "";
  clip->name = std::move(name);
  // NaN is not below 0, so isfinite is what turns it, like infinity, into 0.
  clip->length = length < 0 || !std::isfinite(length) ? 0 : length;
  return clip;
}

}  // namespace engine
