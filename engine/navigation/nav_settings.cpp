/*
 * Turns the "navigation" entry of a scene's settings into build settings, starting from the
 * defaults and overwriting what reads well. FromSceneSettings settles the missing, boolean and
 * wrongly typed forms first, then logs unknown keys, then reads the layers and the numbers one by
 * one. A bad value costs just its own key: Bad logs it and the default in the struct stays.
 */
#include "engine/navigation/nav_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

namespace {
using Json = nlohmann::json;

void Bad(const std::string& file, const std::string& key, const std::string& what) {
  Log::Error("Scene file \"" + file + "\": settings \"navigation." + key + "\" " + what + "; using the default");
}

void ReadNumber(const Json& nav, const std::string& file, const char* key, float& value, float lo, float hi) {
  // Looked up first because operator[] on a const Json must not be given a missing key.
  if (!nav.contains(key)) return;
  const Json& j = nav[key];
  if (!j.is_number()) return Bad(file, key, "must be a number, got " + JsonExcerpt(j));
  const double v = j.get<double>();
  // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
  if (!(v >= lo && v <= hi))
    return Bad(file, key, "must be between " + Json(lo).dump() + " and " + Json(hi).dump() + ", got " + JsonExcerpt(j));
  value = static_cast<float>(v);
}
}  // namespace

NavBuildSettings NavBuildSettings::FromSceneSettings(const Json& settings, const std::string& file) {
  NavBuildSettings s;
  if (!settings.is_object() || !settings.contains("navigation")) return s;
  const Json& nav = settings["navigation"];
  // true is accepted as well and leaves the defaults in place.
  if (nav.is_boolean()) {
    s.enabled = nav.get<bool>();
    return s;
  }
  if (!nav.is_object()) {
    Log::Error("Scene file \"" + file + "\": settings \"navigation\" must be an object or false, got " + JsonExcerpt(nav) +
               "; using the defaults");
    return s;
  }
  for (auto it = nav.begin(); it != nav.end(); ++it) {
    static const char* known[] = {"layers",        "agentRadius",     "agentHeight",     "agentClimb",
                                  "maxSlope",      "cellSize",        "cellHeight",      "tileSize",
                                  "regionMinSize", "regionMergeSize", "edgeMaxLength",   "edgeMaxError",
                                  "detailSampleDistance", "detailSampleMaxError"};
    bool ok = false;
    for (const char* k : known) ok |= it.key() == k;
    // An unknown key, such as a misspelt one, is reported but does not stop the rest from being
    // read.
    if (!ok) Log::Error("Scene file \"" + file + "\": settings \"navigation\" has an unknown key " + QuotedExcerpt(it.key()));
  }
  if (nav.contains("layers")) {
    const Json& layers = nav["layers"];
    // One bit per layer: [0, 3] gives 1 | 8 = 9. One bad entry drops the whole list, while an
    // empty list is valid and gives 0.
    uint32_t mask = 0;
    bool good = layers.is_array();
    for (const Json& l : layers.is_array() ? layers : Json::array())
      if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() <= 31) mask |= 1u << l.get<int>();
      else good = false;
    if (good) s.layerMask = mask;
    else Bad(file, "layers", "must be a list of layer numbers 0 to 31, got " + JsonExcerpt(layers));
  }
  ReadNumber(nav, file, "agentRadius", s.agentRadius, 0.05f, 10);
  ReadNumber(nav, file, "agentHeight", s.agentHeight, 0.1f, 20);
  ReadNumber(nav, file, "agentClimb", s.agentClimb, 0, 10);
  ReadNumber(nav, file, "maxSlope", s.maxSlope, 0, 89);
  ReadNumber(nav, file, "cellSize", s.cellSize, 0.02f, 2);
  ReadNumber(nav, file, "cellHeight", s.cellHeight, 0.01f, 2);
  // tileSize is an int, so it goes through a float and loses its fraction: 100.7 becomes 100. The
  // range is checked before the cast.
  float tile = static_cast<float>(s.tileSize);
  ReadNumber(nav, file, "tileSize", tile, 16, 1024);
  s.tileSize = static_cast<int>(tile);
  ReadNumber(nav, file, "regionMinSize", s.regionMinSize, 0, 1000);
  ReadNumber(nav, file, "regionMergeSize", s.regionMergeSize, 0, 1000);
  ReadNumber(nav, file, "edgeMaxLength", s.edgeMaxLength, 0, 1000);
  ReadNumber(nav, file, "edgeMaxError", s.edgeMaxError, 0.1f, 10);
  ReadNumber(nav, file, "detailSampleDistance", s.detailSampleDistance, 0, 100);
  ReadNumber(nav, file, "detailSampleMaxError", s.detailSampleMaxError, 0, 100);
  return s;
}

}  // namespace engine
