/*
 * Turns JSON into the controller an Animator runs. Load and FromText get the JSON from a file or
 * from text, and both hand it to ParseChecked. Parse reads parameters, then states, then
 * transitions, because the later sections name entries of the earlier ones and those names are
 * stored as indices. A broken rule throws a Fault, which ParseChecked turns into a null result and
 * a message, so callers do not get a half-read controller.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/asset_json.h"
#include "engine/core/json_text.h"
#include "engine/core/asset_cache.h"
#include "engine/scene/scene_builder.h"

namespace engine {

using namespace animjson;

// The index returned is what conditions and an Animator's values_ use; Parse also runs this on the
// half-filled list to spot duplicates.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {
AnimatorParamType ParamType(const std::string& s, const std::string& where) {
  if (s == "trigger") return AnimatorParamType::Trigger;
  if (s == "bool") return AnimatorParamType::Bool;
  if (s == "int") return AnimatorParamType::Int;
  if (s == "float") return AnimatorParamType::Float;
  Require(false, where, "\"type\" must be trigger, bool, int or float, got \"" + s + "\"");
  // Not reached, as Require throws on false; it only gives every path a return value.
  return AnimatorParamType::Bool;
}

AnimatorCondition ReadCondition(const AnimatorController& c, const Json& j, const std::string& where) {
  Require(j.is_object(), where, "expected an object");
  OnlyKeys(j, {"parameter", "mode", "value"}, where);
  const std::string name = String(j, "parameter", where, {}, true);
  AnimatorCondition cond;
  cond.parameter = c.FindParameter(name);
  Require(cond.parameter >= 0, where, "unknown parameter \"" + name + "\"");
  const AnimatorParamType type = c.parameters[cond.parameter].type;
  const bool flag = type == AnimatorParamType::Bool || type == AnimatorParamType::Trigger;
  // Bools and triggers default to "if"; numbers fall back to an empty mode, which matches no row
  // below, so they must name one.
  const std::string mode = String(j, "mode", where, flag ? "if" : "");
  struct Mode {
    const char* name;
    ConditionMode mode;
    bool forFlag, forInt, forFloat;
  };
  static const Mode modes[] = {
      {"if", ConditionMode::If, true, false, false},          {"ifNot", ConditionMode::IfNot, true, false, false},
      {"equals", ConditionMode::Equals, false, true, false},  {"notEqual", ConditionMode::NotEqual, false, true, false},
      {"greater", ConditionMode::Greater, false, true, true}, {"less", ConditionMode::Less, false, true, true},
  };
  const Mode* found = nullptr;
  for (const Mode& m : modes)
    if (mode == m.name) found = &m;
  // found is null for an unknown mode, and the && then stops before reading it. For example,
  // "equals" on a float finds its row, but forFloat is false, so it is refused.
  const bool fits = found && (flag ? found->forFlag : type == AnimatorParamType::Int ? found->forInt : found->forFloat);
  Require(fits && !(type == AnimatorParamType::Trigger && found->mode == ConditionMode::IfNot), where,
          "mode \"" + mode + "\" does not fit the " +
              (type == AnimatorParamType::Trigger ? "trigger"
               : type == AnimatorParamType::Bool  ? "bool"
               : type == AnimatorParamType::Int   ? "int"
                                                  : "float") +
              " parameter \"" + name + "\"");
  cond.mode = found->mode;
  // Numbers need an explicit value, since the fallback of 0 would otherwise pass unnoticed.
  if (!flag) {
    Require(j.contains("value"), where, "\"value\" is missing");
    cond.value = Number(j, "value", where, 0);
  }
  return cond;
}

std::shared_ptr<AnimatorController> Parse(const std::string& path, const Json& j, std::string& why) {
  Require(j.is_object(), "", "expected a JSON object with \"parameters\", \"states\" and \"transitions\"");
  OnlyKeys(j, {"parameters", "defaultState", "states", "transitions"}, "");
  auto c = std::make_shared<AnimatorController>();
  c->path = path;
  if (const Json* params = List(j, "parameters", "")) {
    for (size_t i = 0; i < params->size(); ++i) {
      const std::string where = "parameters[" + std::to_string(i) + "]";
      const Json& p = (*params)[i];
      Require(p.is_object(), where, "expected an object");
      OnlyKeys(p, {"name", "type", "default"}, where);
      AnimatorParameter param;
      param.name = String(p, "name", where, {}, true);
      Require(!param.name.empty() && c->FindParameter(param.name) < 0, where,
              "parameter names must be unique and not empty (\"" + param.name + "\")");
      param.type = ParamType(String(p, "type", where, {}, true), where);
      if (auto d = p.find("default"); d != p.end()) {
        // Bools and triggers must be given as true or false and are stored as 1 or 0, because an
        // Animator keeps its parameter values as floats.
        if (param.type == AnimatorParamType::Bool || param.type == AnimatorParamType::Trigger)
          param.defaultValue = Bool(p, "default", where, false) ? 1.0f : 0.0f;
        else
          param.defaultValue = Number(p, "default", where, 0);
      }
      c->parameters.push_back(std::move(param));
    }
  }
  const Json* states = List(j, "states", "");
  // Guarantees that front() below has a state and that an Animator has a default one to enter.
  Require(states && !states->empty(), "", "\"states\" must list at least one state");
  for (size_t i = 0; i < states->size(); ++i) {
    const std::string where = "states[" + std::to_string(i) + "]";
    const Json& s = (*states)[i];
    Require(s.is_object(), where, "expected an object");
    OnlyKeys(s, {"name", "clip", "speed", "loop"}, where);
    AnimatorState st;
    st.name = String(s, "name", where, {}, true);
    // "*" is reserved, since "from" uses it for any state.
    Require(!st.name.empty() && st.name != "*" && c->FindState(st.name) < 0, where,
            "state names must be unique, not empty and not \"*\" (\"" + st.name + "\")");
    st.speed = Number(s, "speed", where, 1);
    Require(st.speed >= 0, where, "\"speed\" must be 0 or more");
    st.loop = Bool(s, "loop", where, true);
    const std::string clip = String(s, "clip", where);
    if (!clip.empty()) {
      std::string clipWhy;
      st.clip = AssetCache::Load<AnimationClip>(clip, clipWhy);
      // A clip that fails to load fails the whole controller, with the loader's reason as the
      // text; a state that names no clip is accepted.
      Require(st.clip != nullptr, where, clipWhy);
    }
    c->states.push_back(std::move(st));
  }
  const std::string def = String(j, "defaultState", "", c->states.front().name);
  c->defaultState = c->FindState(def);
  Require(c->defaultState >= 0, "", "\"defaultState\": no state \"" + def + "\"");
  // Split so that any-state transitions end up first while each group keeps file order: A to B, *
  // to C, B to A becomes * to C, A to B, B to A. TakeTransition walks the list front to back, so
  // this order decides priority.
  std::vector<AnimatorTransition> fromAny, fromStates;
  if (const Json* transitions = List(j, "transitions", "")) {
    for (size_t i = 0; i < transitions->size(); ++i) {
      const std::string where = "transitions[" + std::to_string(i) + "]";
      const Json& t = (*transitions)[i];
      Require(t.is_object(), where, "expected an object");
      OnlyKeys(t, {"from", "to", "conditions", "exitTime", "toSelf"}, where);
      AnimatorTransition tr;
      const std::string from = String(t, "from", where, {}, true);
      const std::string to = String(t, "to", where, {}, true);
      tr.from = from == "*" ? -1 : c->FindState(from);
      Require(from == "*" || tr.from >= 0, where, "\"from\": no state \"" + from + "\"");
      tr.to = c->FindState(to);
      Require(tr.to >= 0, where, "\"to\": no state \"" + to + "\"");
      // Kept apart from the number, because 0 is a valid exit time and must differ from having
      // none.
      tr.hasExitTime = t.contains("exitTime");
      tr.exitTime = Number(t, "exitTime", where, 0);
      Require(tr.exitTime >= 0, where, "\"exitTime\" must be 0 or more");
      tr.toSelf = Bool(t, "toSelf", where, false);
      if (const Json* conds = List(t, "conditions", where))
        for (size_t k = 0; k < conds->size(); ++k)
          tr.conditions.push_back(ReadCondition(*c, (*conds)[k], where + ".conditions[" + std::to_string(k) + "]"));
      // With neither, the transition would be taken on the first update that reaches it.
      Require(tr.hasExitTime || !tr.conditions.empty(), where, "a transition needs conditions or an exit time");
      (tr.from < 0 ? fromAny : fromStates).push_back(std::move(tr));
    }
  }
  c->transitions = std::move(fromAny);
  c->transitions.insert(c->transitions.end(), fromStates.begin(), fromStates.end());
  (void)why;
  return c;
}
std::shared_ptr<const AnimatorController> ParseChecked(const std::string& path, const Json& j, std::string& why) {
  // Require reports through Fault, so this is where a failed rule deep in Parse becomes a message
  // that names the controller.
  try {
    return Parse(path, j, why);
  } catch (const Fault& f) {
    why = "animator controller \"" + path + "\": " + f.text;
    return nullptr;
  }
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, std::string& why) {
  Json j;
  std::string error;
  // On failure why gets the message and j is not parsed further; on success why is left as it was.
  if (!LoadJsonAsset(path, j, error)) {
    why = "animator controller " + error;
    return nullptr;
  }
  return ParseChecked(path, j, why);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(const std::string& path, std::string_view text, std::string& why) {
  Json j;
  std::string error;
  // The path is added to the message here, as the text parser is not given it.
  if (!ParseJsonText(text, j, error)) {
    why = "animator controller " + QuotedExcerpt(path, 200) + ": " + error;
    return nullptr;
  }
  return ParseChecked(path, j, why);
}

}  // namespace engine
