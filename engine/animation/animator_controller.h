#pragma once
// Animator controllers: the state machine an Animator runs, read from JSON
// files under assets/animators/:
//
//   {
//     "parameters": [{"name": "Walking", "type": "bool"},
//                    {"name": "Fire", "type": "trigger"},
//                    {"name": "AnimState", "type": "int", "default": 0},
//                    {"name": "Blend", "type": "float", "default": 0.5}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": "animations/Idle.json"},
//                {"name": "Walk", "clip": "animations/Walk.json", "speed": 1.5},
//                {"name": "Shoot", "clip": "animations/Shoot.json", "loop": false}],
//     "transitions": [
//       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking"}]},
//       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "ifNot"}]},
//       {"from": "*", "to": "Shoot", "conditions": [{"parameter": "Fire"}]},
//       {"from": "Shoot", "to": "Idle", "exitTime": 1}
//     ]
//   }
//
// - Parameter types: "trigger", "bool", "int", "float"; "default" (0/false).
// - States: "clip" (optional; a state without one lasts 1 s and drives
//   nothing), "speed" (default 1, 0 or more), "loop" (default true). The
//   default state is "defaultState", else the first state.
// - Transitions are tried in order, those from "*" (any state) first, then
//   those of the current state; the first whose conditions all hold is
//   taken, at most one per update. "exitTime" (in lengths of the state:
//   0.9, 1, 2.5) makes a transition wait until the state's progress reaches
//   it. A transition needs conditions or an exit time. An any-state
//   transition does not re-enter its own target unless "toSelf" is true.
// - Condition modes: bools and triggers "if" (the default) and "ifNot"
//   (bools only); ints "equals", "notEqual", "greater", "less"; floats
//   "greater", "less" ("value" is the number compared with).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

enum class AnimatorParamType : unsigned char { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParamType type = AnimatorParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionMode : unsigned char { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;
  ConditionMode mode = ConditionMode::If;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  bool hasExitTime = false;
  float exitTime = 0;
  bool toSelf = false;
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  bool loop = true;
  float length() const { return clip ? clip->length : 1.0f; }
};

struct AnimatorController {
  std::string path;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order
  int defaultState = 0;

  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindState(std::string_view name) const;

  static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string& why);
  // The same from text already read (`path` names it in errors); not cached.
  static std::shared_ptr<const AnimatorController> FromText(const std::string& path, std::string_view text, std::string& why);
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<AnimatorController> {
  static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string& why) {
    return AnimatorController::Load(path, why);
  }
  static std::string PathOf(const AnimatorController& c) { return c.path; }
};

}  // namespace engine
