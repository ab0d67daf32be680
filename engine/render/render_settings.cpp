/*
 * Turns a scene's "render" object into RenderSettings and computes fog from them.
 * FromSceneSettings starts from the defaults and overwrites a field only when its key holds a
 * valid value; ReadColor and ReadNumber log a bad one through Bad and leave the field as it was.
 * Current and Of reach the live settings, which sit in the world's RenderWorld, so asking for them
 * can create that system.
 */
#include "engine/render/render_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_world.h"

namespace engine {

namespace {
using Json = nlohmann::json;

void Bad(const std::string& file, const std::string& key, const std::string& what, const Json& j) {
  Log::Error("Scene file \"" + file + "\": settings \"render." + key + "\" " + what + ", got " + JsonExcerpt(j) +
             "; using the default");
}

void ReadColor(const Json& r, const std::string& file, const char* key, Color& out) {
  if (!r.contains(key)) return;
  const Json& j = r[key];
  const bool shape = j.is_array() && (j.size() == 3 || j.size() == 4) &&
                     std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number() && FitsFloat(v.get<double>()); });
  if (!shape) return Bad(file, key, "must be [r, g, b] or [r, g, b, a]", j);
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

void ReadNumber(const Json& r, const std::string& file, const char* key, float& out) {
  if (!r.contains(key)) return;
  const Json& j = r[key];
  // The type is tested first because get<double> throws on text; the negated comparison also turns
  // away NaN.
  if (!j.is_number() || !(j.get<double>() >= 0) || !FitsFloat(j.get<double>()))
    return Bad(file, key, "must be a number, 0 or more", j);
  out = j.get<float>();
}
}  // namespace

RenderSettings& RenderSettings::Current() { return Of(World::Current()); }
RenderSettings& RenderSettings::Of(World& world) { return RenderWorld::Of(world).settings; }

RenderSettings RenderSettings::FromSceneSettings(const Json& settings, const std::string& file) {
  RenderSettings s;
  if (!settings.is_object() || !settings.contains("render")) return s;
  const Json& r = settings["render"];
  if (!r.is_object()) {
    Log::Error("Scene file \"" + file + "\": settings \"render\" must be an object, got " + JsonExcerpt(r) +
               "; using the defaults");
    return s;
  }
  // A new setting must be listed here too, or its key is logged as unknown. Such keys are only
  // logged; reading goes on.
  static const char* known[] = {"fog",           "fogColor",       "fogMode",      "fogDensity",
                                "fogStartDistance", "fogEndDistance", "ambientLight", "skyColor"};
  for (auto it = r.begin(); it != r.end(); ++it)
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
      Log::Error("Scene file \"" + file + "\": settings \"render\" has an unknown key " + QuotedExcerpt(it.key()));
  if (r.contains("fog")) {
    if (r["fog"].is_boolean()) s.fog = r["fog"].get<bool>();
    else Bad(file, "fog", "must be true or false", r["fog"]);
  }
  if (r.contains("fogMode")) {
    const Json& j = r["fogMode"];
    bool found = false;
    // A non-string skips the loop, since get<std::string> would throw on it, and is reported
    // below. The matching index becomes the enum value, so the names must follow FogMode's order.
    for (int i = 0; i < 3 && j.is_string(); ++i)
      if (j.get<std::string>() == EnumNames<FogMode>::names[i]) {
        s.fogMode = static_cast<FogMode>(i);
        found = true;
      }
    if (!found) Bad(file, "fogMode", "must be \"Linear\", \"Exponential\" or \"ExponentialSquared\"", j);
  }
  ReadColor(r, file, "fogColor", s.fogColor);
  ReadColor(r, file, "ambientLight", s.ambientLight);
  ReadColor(r, file, "skyColor", s.skyColor);
  ReadNumber(r, file, "fogDensity", s.fogDensity);
  ReadNumber(r, file, "fogStartDistance", s.fogStartDistance);
  ReadNumber(r, file, "fogEndDistance", s.fogEndDistance);
  return s;
}

float RenderSettings::FogAmount(float distance) const {
  if (!fog) return 0;
  float keep = 1;  // share of the object's own colour
  switch (fogMode) {
    case FogMode::Linear:
      // With start 10 and end 150, distance 80 keeps 70 / 140 = 0.5. When the end isn't past the
      // start there is no division, and fog jumps from none to full at the end distance.
      keep = fogEndDistance > fogStartDistance ? (fogEndDistance - distance) / (fogEndDistance - fogStartDistance)
                                               : (distance < fogEndDistance ? 1.0f : 0.0f);
      break;
    case FogMode::Exponential:
      keep = std::exp(-fogDensity * distance);
      break;
    case FogMode::ExponentialSquared:
      // At density 0.01 and distance 50 this keeps exp(-0.25) = 0.78, against 0.61 for
      // Exponential; the two meet at distance 100.
      keep = std::exp(-(fogDensity * distance) * (fogDensity * distance));
      break;
  }
  // Linear needs the clamp: with start 10 and end 150, distance 5 gives keep = 145 / 140, which
  // would make the fog negative.
  return 1 - std::clamp(keep, 0.0f, 1.0f);
}

}  // namespace engine
