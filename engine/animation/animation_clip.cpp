#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/asset_json.h"
#include "engine/core/json_text.h"
#include "engine/core/field_codecs.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_builder.h"

namespace engine {

using namespace animjson;

// Holds the end values outside the keys and interpolates linearly between them. The early returns
// leave only times strictly between the first and last key, so the search below finds a key that
// has another before it. With keys [0, 0], [0.4, -0.05], [0.8, 0] and t = 0.2, the pair is the
// first two and the result is 0 + (-0.05 - 0) * 0.5 = -0.025. The keys must be in time order.
float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  const float span = b.time - a.time;
  return span > 0 ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
}

namespace {
// Position and colour letters share the indices 0 to 3; -1 marks any other letter.
int PartIndex(char c) {
  switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

void ReadProperty(const Json& c, ClipCurve& out, const std::string& where) {
  const std::string prop = String(c, "property", where, {}, true);
  const size_t dot = prop.find('.');
  const std::string base = prop.substr(0, dot);
  const std::string suffix = dot == std::string::npos ? "" : prop.substr(dot + 1);
  const int part = suffix.size() == 1 ? PartIndex(suffix[0]) : -1;
  // Names are quoted short: a file may hold a name of any length.
  const std::string shown = QuotedExcerpt(prop), shownBase = QuotedExcerpt(base);
  Require(suffix.empty() || part >= 0, where, shown + ": the part after the dot must be one of x y z w r g b a");
  out.component = String(c, "component", where);
  if (out.component.empty()) {
    if (base == "localPosition") out.channel = CurveChannel::LocalPosition;
    else if (base == "localEulerAngles") out.channel = CurveChannel::LocalEulerAngles;
    else if (base == "localScale") out.channel = CurveChannel::LocalScale;
    else
      Require(false, where,
              shown + " is not a transform channel (localPosition, localEulerAngles, localScale); "
              "a component field needs \"component\"");
    Require(part >= 0 && part <= 2 && (suffix[0] == 'x' || suffix[0] == 'y' || suffix[0] == 'z'), where,
            shown + " needs .x, .y or .z");
    out.part = part;
    return;
  }
  const TypeInfo* type = TypeRegistry::Instance().Find(out.component);
  Require(type != nullptr, where, "unknown component type " + QuotedExcerpt(out.component));
  out.channel = CurveChannel::Field;
  out.field = base;
  out.kind = FieldKindByName(*type, base);
  Require(out.kind != FieldKind::Other && out.kind != FieldKind::Quaternion, where,
          out.component + " has no field " + shownBase + " that a curve can drive (float, int, bool, vector, colour)");
  const int parts = FloatParts(out.kind);
  if (parts == 0) {
    Require(suffix.empty(), where, shownBase + " is a single value: no part after the dot");
  } else {
    Require(part >= 0 && part < parts, where, shown + ": " + shownBase + " has " + std::to_string(parts) + " parts");
  }
  out.part = parts == 0 ? -1 : part;
}

void ReadKeys(const Json& c, AnimationCurve& curve, const std::string& where) {
  const Json* keys = List(c, "keys", where);
  Require(keys && !keys->empty(), where, "\"keys\" must be a list of [time, value] pairs, at least one");
  float last = -1e30f;
  for (const Json& k : *keys) {
    Require(k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number(), where,
            "each key must be [time, value], got " + JsonExcerpt(k));
    const Keyframe f{k[0].get<float>(), k[1].get<float>()};
    Require(f.time > last, where, "key times must increase (" + JsonExcerpt(k) + ")");
    Require(f.time >= 0, where, "key times must be 0 or more");
    last = f.time;
    curve.keys.push_back(f);
  }
}

std::shared_ptr<AnimationClip> Parse(const std::string& path, const Json& j) {
  Require(j.is_object(), "", "expected a JSON object with \"curves\" and \"events\"");
  OnlyKeys(j, {"length", "curves", "events"}, "");
  auto clip = std::make_shared<AnimationClip>();
  clip->path = path;
  const size_t slash = path.find_last_of('/');
  clip->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (const size_t dot = clip->name.rfind('.'); dot != std::string::npos) clip->name.resize(dot);
  float end = 0;
  if (const Json* curves = List(j, "curves", "")) {
    for (size_t i = 0; i < curves->size(); ++i) {
      const std::string where = "curves[" + std::to_string(i) + "]";
      const Json& c = (*curves)[i];
      Require(c.is_object(), where, "expected an object");
      OnlyKeys(c, {"path", "component", "property", "keys"}, where);
      ClipCurve curve;
      curve.path = String(c, "path", where);
      ReadProperty(c, curve, where);
      ReadKeys(c, curve.curve, where);
      end = std::max(end, curve.curve.keys.back().time);
      clip->curves.push_back(std::move(curve));
    }
  }
  if (const Json* events = List(j, "events", "")) {
    for (size_t i = 0; i < events->size(); ++i) {
      const std::string where = "events[" + std::to_string(i) + "]";
      const Json& e = (*events)[i];
      Require(e.is_object(), where, "expected an object");
      OnlyKeys(e, {"time", "function", "arg"}, where);
      ClipEvent ev;
      ev.time = Number(e, "time", where, 0);
      Require(ev.time >= 0, where, "\"time\" must be 0 or more");
      ev.function = String(e, "function", where, {}, true);
      Require(!ev.function.empty(), where, "\"function\" must name an operation");
      if (auto a = e.find("arg"); a != e.end()) {
        ReadCtx ctx;
        Codec<MessageArg>::Read(*a, ev.arg, ctx);
        Require(!ctx.failed, where, "\"arg\": " + ctx.error);
      }
      end = std::max(end, ev.time);
      clip->events.push_back(std::move(ev));
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  clip->length = end > 0 ? end : 1;
  if (j.contains("length")) {
    clip->length = Number(j, "length", "", 1);
    Require(clip->length > 0, "", "\"length\" must be more than 0 seconds");
  }
  return clip;
}
std::shared_ptr<const AnimationClip> ParseChecked(const std::string& path, const Json& j, std::string& why) {
  try {
    return Parse(path, j);
  } catch (const Fault& f) {
    why = "animation clip " + QuotedExcerpt(path, 200) + ": " + f.text;
    return nullptr;
  }
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path, std::string& why) {
  Json j;
  std::string error;
  if (!LoadJsonAsset(path, j, error)) {
    why = "animation clip " + error;
    return nullptr;
  }
  return ParseChecked(path, j, why);
}

// Nothing is read from path here: it names the text in errors and gives the clip its path and
// name.
std::shared_ptr<const AnimationClip> AnimationClip::FromText(const std::string& path, std::string_view text, std::string& why) {
  Json j;
  std::string error;
  if (!ParseJsonText(text, j, error)) {
    why = "animation clip " + QuotedExcerpt(path, 200) + ": " + error;
    return nullptr;
  }
  return ParseChecked(path, j, why);
}

}  // namespace engine
