#include "engine/audio/audio_clip.h"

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
  if (file->extension() != ".json") {
    why = shown + ": expected a .json clip descriptor";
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
  if (!j.is_object()) {
    why = shown + ": expected a JSON object {\"length\": seconds}";
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "length") {
      why = shown + ": unknown key " + QuotedExcerpt(it.key());
      return nullptr;
    }
  if (!j.contains("length") || !j["length"].is_number()) {
    why = shown + ": \"length\" must be a number of seconds";
    return nullptr;
  }
  const double length = j["length"].get<double>();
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

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = "";
  clip->name = std::move(name);
  clip->length = length < 0 || !std::isfinite(length) ? 0 : length;
  return clip;
}

}  // namespace engine
