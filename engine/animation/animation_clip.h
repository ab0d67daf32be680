#pragma once
// Animation clips: curves over time and events, read from JSON files under
// assets/ (by convention assets/animations/):
//
//   {
//     "length": 0.8,
//     "curves": [
//       {"component": "CamAndWeapAnims", "property": "camPosAnim.y",
//        "keys": [[0, 0], [0.4, -0.05], [0.8, 0]]},
//       {"path": "Door", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]}
//     ],
//     "events": [{"time": 0.4, "function": "FootstepSfx"},
//                {"time": 0.8, "function": "Root", "arg": 2}]
//   }
//
// - "length" in seconds (more than 0); without it, the time of the last key
//   or event (and 1 s when there are none).
// - "path": a child path below the animated object, "" (the default) for
//   the object itself.
// - Without "component", "property" is a transform channel: localPosition,
//   localEulerAngles or localScale, with .x, .y or .z. With "component" (a
//   registered component type; the first one of that type on the target),
//   it is a reflected field: a float, an int (the value rounded half to
//   even), a bool (true from 0.5 up) or one part of a Vector2/3/4 (.x .y .z
//   .w) or Color (.r .g .b .a).
// - "keys": [time, value] pairs in increasing time, interpolated linearly,
//   held before the first and after the last.
// - Events send "function" as a message by name to the animated object,
//   with the optional "arg" (number, true/false or text).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_access.h"
#include "engine/core/message.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
};

struct AnimationCurve {
  std::vector<Keyframe> keys;
  float Evaluate(float time) const;
};

enum class CurveChannel : unsigned char { LocalPosition, LocalEulerAngles, LocalScale, Field };

struct ClipCurve {
  std::string path;       // "" the animated object itself
  CurveChannel channel = CurveChannel::Field;
  std::string component;  // type name, for fields
  std::string field;      // field name, for fields
  FieldKind kind = FieldKind::Other;
  int part = -1;          // x/r = 0 ... w/a = 3; -1 for a whole float, int or bool
  AnimationCurve curve;
};

struct ClipEvent {
  float time = 0;
  std::string function;
  MessageArg arg;
};

struct AnimationClip {
  std::string path;
  std::string name;
  float length = 1;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // in time order

  // Reads a clip file; null with the reason (naming the file) when it is
  // missing or bad.
  static std::shared_ptr<const AnimationClip> Load(const std::string& path, std::string& why);
  // The same from text already read (`path` names it in errors); not cached.
  static std::shared_ptr<const AnimationClip> FromText(const std::string& path, std::string_view text, std::string& why);
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<AnimationClip> {
  static std::shared_ptr<const AnimationClip> Load(const std::string& path, std::string& why) {
    return AnimationClip::Load(path, why);
  }
  static std::string PathOf(const AnimationClip& c) { return c.path; }
};

}  // namespace engine
