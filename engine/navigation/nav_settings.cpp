#include "engine/navigation/nav_settings.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// Where the problems of one read go: the log, or a list for check-scenes.
struct Report {
  const std::string& file;
  std::vector<std::string>* list;
  void Say(const std::string& text) const {
    if (list) list->push_back(text);
    else Log::Error(text);
  }
  void Bad(const std::string& key, const std::string& what, const char* instead = "using the default") const {
    Say("Scene file \"" + file + "\": settings \"navigation." + key + "\" " + what + "; " + instead);
  }
};

void ReadNumber(const Json& nav, const Report& r, const char* key, float& value, float lo, float hi) {
  if (!nav.contains(key)) return;
  const Json& j = nav[key];
  if (!j.is_number()) return r.Bad(key, "must be a number, got " + JsonExcerpt(j));
  const double v = j.get<double>();
  if (!(v >= lo && v <= hi))
    return r.Bad(key, "must be between " + Json(lo).dump() + " and " + Json(hi).dump() + ", got " + JsonExcerpt(j));
  value = static_cast<float>(v);
}

std::string Metres(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g m", v);
  return text;
}

// Limits Recast sets on combinations of values, each in range on its own:
// an agent at least 3 voxels tall, and detail samples 0 (none) or at least
// 0.9 m apart. A value below them is raised to the least one accepted.
void CheckCombinations(NavBuildSettings& s, const Report& r) {
  if (std::ceil(s.agentHeight / s.cellHeight) < NavBuildSettings::kMinAgentVoxels) {
    const float least = NavBuildSettings::kMinAgentVoxels * s.cellHeight;
    r.Bad("agentHeight",
          "must be at least 3 cells of cellHeight " + Metres(s.cellHeight) + ", got " + Metres(s.agentHeight),
          ("using " + Metres(least)).c_str());
    s.agentHeight = least;
  }
  if (s.detailSampleDistance > 0 && s.detailSampleDistance * s.cellSize < NavBuildSettings::kMinDetailSampleMetres) {
    const float least = NavBuildSettings::kMinDetailSampleMetres / s.cellSize;
    r.Bad("detailSampleDistance",
          "must be 0 (none) or at least " + Metres(NavBuildSettings::kMinDetailSampleMetres) + " (" +
              Json(std::ceil(least * 100) / 100).dump() + " cells of cellSize " + Metres(s.cellSize) + "), got " +
              Json(s.detailSampleDistance).dump(),
          ("using " + Metres(NavBuildSettings::kMinDetailSampleMetres)).c_str());
    s.detailSampleDistance = least;
  }
}

NavBuildSettings Read(const Json& settings, const Report& r) {
  NavBuildSettings s;
  if (!settings.is_object() || !settings.contains("navigation")) return s;
  const Json& nav = settings["navigation"];
  if (nav.is_boolean()) {
    s.enabled = nav.get<bool>();
    return s;
  }
  if (!nav.is_object()) {
    r.Say("Scene file \"" + r.file + "\": settings \"navigation\" must be an object or false, got " + JsonExcerpt(nav) +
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
    if (!ok) r.Say("Scene file \"" + r.file + "\": settings \"navigation\" has an unknown key " + QuotedExcerpt(it.key()));
  }
  if (nav.contains("layers")) {
    const Json& layers = nav["layers"];
    uint32_t mask = 0;
    bool good = layers.is_array();
    for (const Json& l : layers.is_array() ? layers : Json::array())
      if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() <= 31) mask |= 1u << l.get<int>();
      else good = false;
    if (good) s.layerMask = mask;
    else r.Bad("layers", "must be a list of layer numbers 0 to 31, got " + JsonExcerpt(layers));
  }
  ReadNumber(nav, r, "agentRadius", s.agentRadius, 0.05f, 10);
  ReadNumber(nav, r, "agentHeight", s.agentHeight, 0.1f, 20);
  ReadNumber(nav, r, "agentClimb", s.agentClimb, 0, 10);
  ReadNumber(nav, r, "maxSlope", s.maxSlope, 0, 89);
  ReadNumber(nav, r, "cellSize", s.cellSize, 0.02f, 2);
  ReadNumber(nav, r, "cellHeight", s.cellHeight, 0.01f, 2);
  float tile = static_cast<float>(s.tileSize);
  ReadNumber(nav, r, "tileSize", tile, 16, 1024);
  s.tileSize = static_cast<int>(tile);
  ReadNumber(nav, r, "regionMinSize", s.regionMinSize, 0, 1000);
  ReadNumber(nav, r, "regionMergeSize", s.regionMergeSize, 0, 1000);
  ReadNumber(nav, r, "edgeMaxLength", s.edgeMaxLength, 0, 1000);
  ReadNumber(nav, r, "edgeMaxError", s.edgeMaxError, 0.1f, 10);
  ReadNumber(nav, r, "detailSampleDistance", s.detailSampleDistance, 0, 100);
  ReadNumber(nav, r, "detailSampleMaxError", s.detailSampleMaxError, 0, 100);
  CheckCombinations(s, r);
  return s;
}
}  // namespace

NavBuildSettings NavBuildSettings::FromSceneSettings(const Json& settings, const std::string& file) {
  return Read(settings, Report{file, nullptr});
}

std::vector<std::string> NavBuildSettings::Problems(const Json& settings, const std::string& file) {
  std::vector<std::string> problems;
  Read(settings, Report{file, &problems});
  return problems;
}

}  // namespace engine
