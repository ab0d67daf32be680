#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/trace_kinds.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {
// Bounds the loops walked per event in one SendEvents call, so a huge step over a very short clip
// cannot flood the handlers.
constexpr int kMaxEventLoopsPerUpdate = 16;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .field("applyRootMotion", &Animator::applyRootMotion);
}

void Animator::OnEnable() {
  AnimationSystem::Of(world()).Add(this);
  EnsureBound();
}

void Animator::OnDisable() {
  AnimationSystem::Of(world()).Remove(this);
  if (!gameObject().activeInHierarchy() && bound_) {
    // Deactivated: start over from the default state next time.
    for (size_t i = 0; i < bound_->parameters.size(); ++i)
      if (bound_->parameters[i].type == AnimatorParamType::Trigger) values_[i] = 0;
    // Enter also sets entered_, so the events at time 0 are sent again on the first update after
    // reactivation.
    Enter(bound_->defaultState);
  }
}

// ---- binding ----

bool Animator::EnsureBound() {
  if (controller.get() == bound_) return bound_ != nullptr;
  bound_ = controller.get();
  // Must be reset before Enter below: its trace reads states[state_] from the new controller,
  // where the old index may not exist.
  state_ = -1;
  values_.clear();
  tracks_.clear();
  if (!bound_) return false;
  for (const AnimatorParameter& p : bound_->parameters) values_.push_back(p.defaultValue);
  Bind();
  Enter(bound_->defaultState);
  return true;
}

void Animator::Rebind() {
  if (EnsureBound()) Bind();
}

void Animator::Bind() {
  tracks_.assign(bound_->states.size(), {});
  for (size_t s = 0; s < bound_->states.size(); ++s) {
    const AnimationClip* clip = bound_->states[s].clip.get();
    if (!clip) continue;
    for (const ClipCurve& c : clip->curves) {
      Transform* target = c.path.empty() ? &transform() : transform().Find(c.path);
      const std::string where = "Animator on \"" + gameObject().Path() + "\": clip \"" + clip->path + "\" animates ";
      if (!target) {
        Log::Warning(where + "\"" + c.path + "\", which is not below it");
        continue;
      }
      Track t{&c, {}, {}, nullptr, false};
      if (c.channel != CurveChannel::Field) {
        t.transform = target;
        t.rootMotion = c.path.empty() && c.channel != CurveChannel::LocalScale;
      } else {
        Component* comp = nullptr;
        for (const auto& owned : target->gameObject().components())
          if (owned->typeName() == c.component) {
            comp = owned.get();
            break;
          }
        const FieldSlot slot = comp ? FindFieldSlot(*comp, c.field) : FieldSlot{};
        // ApplyPose casts the address by the curve's kind, so a field of another kind must be
        // refused here or the write would hit memory of the wrong type.
        if (!slot || slot.kind != c.kind) {
          Log::Warning(where + c.component + "." + c.field + " on \"" + target->gameObject().Path() +
                       "\", which is not there");
          continue;
        }
        t.component = comp;
        // A raw address inside the component, which is why ApplyPose tests the component reference
        // before it writes.
        t.address = slot.address;
      }
      tracks_[s].push_back(std::move(t));
    }
  }
}

// ---- parameters ----

void Animator::WarnMissing(std::string_view name) const {
  for (const std::string& w : warned_)
    if (w == name) return;
  warned_.emplace_back(name);
  Log::Warning("Animator on \"" + gameObject().Path() + "\" has no parameter \"" + std::string(name) + "\"" +
               (bound_ ? "" : " (no controller)"));
}

// Returns the index of a parameter of type a or b, else warns and returns -1; a wrong type gets
// the same warning as a missing name. SetBool and GetBool pass Trigger as b, so they also work on
// triggers. The const_cast lets const getters bind on first use.
int Animator::Param(std::string_view name, AnimatorParamType a, AnimatorParamType b) const {
  const_cast<Animator*>(this)->EnsureBound();
  const int i = bound_ ? bound_->FindParameter(name) : -1;
  if (i < 0 || (bound_->parameters[i].type != a && bound_->parameters[i].type != b)) {
    WarnMissing(name);
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParamType::Trigger, AnimatorParamType::Trigger); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParamType::Trigger, AnimatorParamType::Trigger); i >= 0) values_[i] = 0;
}
void Animator::SetBool(std::string_view name, bool v) {
  if (int i = Param(name, AnimatorParamType::Bool, AnimatorParamType::Trigger); i >= 0) values_[i] = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Param(name, AnimatorParamType::Bool, AnimatorParamType::Trigger);
  return i >= 0 && values_[i] != 0;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (int i = Param(name, AnimatorParamType::Int, AnimatorParamType::Int); i >= 0) values_[i] = static_cast<float>(v);
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Param(name, AnimatorParamType::Int, AnimatorParamType::Int);
  return i >= 0 ? RoundToInt(values_[i]) : 0;  // INT_MAX is held as 2^31: saturates back
}
void Animator::SetFloat(std::string_view name, float v) {
  if (int i = Param(name, AnimatorParamType::Float, AnimatorParamType::Float); i >= 0) values_[i] = v;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Param(name, AnimatorParamType::Float, AnimatorParamType::Float);
  return i >= 0 ? values_[i] : 0;
}
bool Animator::HasParameter(std::string_view name) const {
  const_cast<Animator*>(this)->EnsureBound();
  return bound_ && bound_->FindParameter(name) >= 0;
}

// ---- state ----

std::string_view Animator::currentStateName() const {
  return state_ >= 0 ? std::string_view(bound_->states[state_].name) : std::string_view();
}

float Animator::currentStateLength() const { return state_ >= 0 ? bound_->states[state_].length() : 0; }

float Animator::currentStateProgress() const {
  return state_ >= 0 ? static_cast<float>(time_ / bound_->states[state_].length()) : 0;
}

bool Animator::Play(std::string_view name) {
  if (!EnsureBound()) return false;
  const int s = bound_->FindState(name);
  if (s < 0) return false;
  Enter(s);
  return true;
}

// Sends no events itself: entered_ leaves that to Advance, so Play and OnDisable can call this
// without running handlers.
void Animator::Enter(int state) {
  if (trace::On())
    trace::Emit(kinds::AnimState, {{"object", gameObject().Path()},
                                   {"state", bound_->states[state].name},
                                   {"from", state_ >= 0 ? bound_->states[state_].name : std::string()}});
  state_ = state;
  time_ = 0;
  entered_ = true;
}

namespace {
// Integer parameters compare as integers: a float's whole part, kept in a
// double so values beyond the int range compare as themselves instead of
// being converted out of range (undefined).
double ConditionWhole(float v) { return std::trunc(static_cast<double>(v)); }
}  // namespace

bool Animator::Holds(const AnimatorCondition& c) const {
  const float v = values_[c.parameter];
  switch (c.mode) {
    case ConditionMode::If: return v != 0;
    case ConditionMode::IfNot: return v == 0;
    case ConditionMode::Equals: return ConditionWhole(v) == ConditionWhole(c.value);
    case ConditionMode::NotEqual: return ConditionWhole(v) != ConditionWhole(c.value);
    case ConditionMode::Greater: return v > c.value;
    case ConditionMode::Less: return v < c.value;
  }
  return false;
}

bool Animator::TakeTransition() {
  const float progress = currentStateProgress();
  for (const AnimatorTransition& t : bound_->transitions) {
    if (t.from >= 0 && t.from != state_) continue;
    // Without this, an any-state transition on a bool that stays true would restart its target
    // every update.
    if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
    // The small margin absorbs rounding: a progress of 0.9999995 passes an exit time of 1.
    if (t.hasExitTime && progress + 1e-6f < t.exitTime) continue;
    bool all = true;
    for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
    if (!all) continue;
    // Triggers are consumed only by the transition taken; those tested by rejected ones stay set.
    for (const AnimatorCondition& c : t.conditions)
      if (bound_->parameters[c.parameter].type == AnimatorParamType::Trigger) values_[c.parameter] = 0;
    Enter(t.to);
    return true;
  }
  return false;
}

// The interval excludes from and includes to, so back-to-back updates neither repeat nor skip an
// event on their shared edge. On a looping clip of length 1 with an event at 0.2, from 0.9 and to
// 1.3 give n = ceil(0.7) = 1: it is sent at 1.2, and the next one, at 2.2, is past to.
void Animator::SendEvents(const AnimatorState& s, double from, double to) {
  if (!s.clip || s.clip->events.empty() || !(to > from)) return;
  const double len = s.clip->length;
  Ref<Animator> self(this);
  for (const ClipEvent& e : s.clip->events) {
    // Event times of every loop in (from, to]; a one-shot state has one loop.
    double n = s.loop ? std::ceil((from - e.time) / len) : 0;
    if (n < 0) n = 0;
    // An event exactly at from belongs to the previous interval, so start at the loop after it.
    if (s.loop && n * len + e.time <= from) n += 1;
    for (int k = 0; k < kMaxEventLoopsPerUpdate; ++k, n += 1) {
      const double at = n * len + e.time;
      if (at > to || (!s.loop && n > 0)) break;
      if (at <= from) continue;
      if (trace::On())
        trace::Emit(kinds::AnimEvent,
                    {{"object", gameObject().Path()}, {"function", e.function}, {"clip", s.clip->path}});
      gameObject().SendMessage(e.function, e.arg);
      if (!self || state_ < 0 || &bound_->states[state_] != &s) return;  // a handler changed the state
    }
  }
}

namespace {
// A curve's value with loops unrolled: each loop adds what one loop changes.
float Unrolled(const AnimationCurve& c, double t, double len, bool loop) {
  if (!loop) return c.Evaluate(static_cast<float>(std::min(t, len)));
  // For a linear curve from 0 to 2 with length 1, t = 2.25 gives 2 loops: 0.5 + 2 * 2 = 4.5.
  const double loops = std::floor(t / len);
  const float per = c.Evaluate(static_cast<float>(len)) - c.Evaluate(0);
  return c.Evaluate(static_cast<float>(t - loops * len)) + static_cast<float>(loops) * per;
}
}  // namespace

void Animator::ApplyPose(double previous) {
  const AnimatorState& s = bound_->states[state_];
  if (!s.clip) return;
  const double len = s.clip->length;
  // Time 2.3 on a looping clip of length 1 samples at 0.3; a one-shot clip stays at its end.
  const float t = static_cast<float>(s.loop ? time_ - std::floor(time_ / len) * len : std::min(time_, len));
  for (Track& tr : tracks_[state_]) {
    const ClipCurve& c = *tr.curve;
    if (c.channel == CurveChannel::Field) {
      if (!tr.component) continue;
      const float v = c.curve.Evaluate(t);
      switch (c.kind) {
        case FieldKind::Float: *static_cast<float*>(tr.address) = v; break;
        case FieldKind::Int: *static_cast<int*>(tr.address) = RoundToInt(v); break;
        case FieldKind::Bool: *static_cast<bool*>(tr.address) = v >= 0.5f; break;
        default: static_cast<float*>(tr.address)[c.part] = v; break;
      }
      continue;
    }
    Transform* x = tr.transform.get();
    if (!x) continue;
    float v = c.curve.Evaluate(t);
    const bool delta = tr.rootMotion && applyRootMotion;
    // On a looping linear curve from 0 to 2 with length 1, going from 0.9 to 1.1 gives 2.2 - 1.8 =
    // 0.4. Wrapped samples would give 0.2 - 1.8 and throw the object back at each loop.
    if (delta) v = Unrolled(c.curve, time_, len, s.loop) - Unrolled(c.curve, previous, len, s.loop);
    switch (c.channel) {
      case CurveChannel::LocalPosition: {
        Vector3 p = x->localPosition();
        p[c.part] = delta ? p[c.part] + v : v;
        x->SetLocalPosition(p);
        break;
      }
      case CurveChannel::LocalEulerAngles: {
        Vector3 e = x->localEulerAngles();
        e[c.part] = delta ? e[c.part] + v : v;
        x->SetLocalEulerAngles(e);
        break;
      }
      default: {
        Vector3 k = x->localScale();
        k[c.part] = v;
        x->SetLocalScale(k);
        break;
      }
    }
  }
}

void Animator::Advance(float dt) {
  if (!EnsureBound()) return;
  Ref<Animator> self(this);
  const AnimatorState* s = &bound_->states[state_];
  double previous = time_;
  if (entered_) {
    // A state just entered sends its events at 0 and is posed from 0.
    entered_ = false;
    // Starting just below 0 puts events at exactly 0 inside the interval.
    SendEvents(*s, -1e-9, 0);
    if (!self) return;
    // A handler may have called Play, so state and time are read again.
    s = &bound_->states[state_];
    previous = time_;
  }
  // A dt of 0.02 with speed 1.5 and state speed 2 moves the time by 0.06 s.
  const double step = static_cast<double>(dt) * std::max(0.0f, speed) * s->speed;
  time_ += step;
  SendEvents(*s, previous, time_);
  if (!self || !isInitialized()) return;
  if (TakeTransition()) {
    entered_ = false;
    SendEvents(bound_->states[state_], -1e-9, 0);
    if (!self) return;
    // The old state's time means nothing on the new clip; measured from 0, root motion starts
    // without a jump.
    previous = 0;
  }
  ApplyPose(previous);
}

}  // namespace engine
