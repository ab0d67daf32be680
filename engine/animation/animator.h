#pragma once
// Runs an animator controller (animator_controller.h) on an object: keeps
// its parameters, moves through its states and applies the current state's
// clip (curves and events) to this object and its children.
//
// Rules the game relies on:
// - Triggers latch: a set trigger stays set until a transition that tests
//   it is taken (or ResetTrigger). Bools, ints and floats keep their value
//   until set again; nothing resets them.
// - Each update: the state's time advances by the scaled frame delta x
//   `speed` x the state's speed; the clip's events in the time just passed
//   are sent (once per loop on looping states); then at most one
//   transition is taken (the new state starts at time 0 and sends its events
//   at 0); then the current state's curves are written.
// - Progress (currentStateProgress) is the state's time over its length:
//   it passes 1 and keeps growing on looping states (2.5 = half-way through
//   the third loop) and on finished one-shot states, which hold their last
//   pose.
// - Where in the frame: the animation system updates every animator after
//   LateUpdate (the systems' LateFrame). What curves write is therefore read
//   by the next frame's Update and LateUpdate; events arrive after this
//   frame's LateUpdate.
// - Disabled (enabled = false): no updates, the pose and the state's time
//   freeze; enabling resumes where it stopped. Deactivating the object
//   rewinds to the default state and clears the triggers (other parameter
//   values stay).
// - Root motion: curves on this object's own localPosition and
//   localEulerAngles set them like any other channel while applyRootMotion
//   is off; while it is on, they move the object by how much the curve
//   changed since the previous update instead (the object keeps where it
//   got to; a loop carries on from there).
// - Transitions are instant (no cross-fades).
// - A parameter name the controller lacks logs one warning per animator
//   and name; the call does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";
  static void Reflect(TypeBuilder<Animator>& t);

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;  // negative holds still
  bool applyRootMotion = false;

  // ---- parameters ----
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // ---- state ----
  // A controller is bound and its default state entered.
  bool isInitialized() const { return state_ >= 0; }
  // "" before initialisation.
  std::string_view currentStateName() const;
  bool IsInState(std::string_view name) const { return isInitialized() && currentStateName() == name; }
  float currentStateProgress() const;
  float currentStateLength() const;
  // Jumps to a state by name at time 0 (false when there is none).
  bool Play(std::string_view state);
  // Binds again to the objects under this one (after the hierarchy changed).
  void Rebind();

  // One update of `dt` seconds of game time (the animation system calls it).
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Track {
    const ClipCurve* curve;
    Ref<Transform> transform;  // transform channels
    Ref<Component> component;  // fields
    void* address = nullptr;
    bool rootMotion = false;
  };
  bool EnsureBound();
  void Bind();
  void Enter(int state);
  bool TakeTransition();
  bool Holds(const AnimatorCondition& c) const;
  void SendEvents(const AnimatorState& s, double from, double to);
  void ApplyPose(double previous);
  int Param(std::string_view name, AnimatorParamType a, AnimatorParamType b) const;
  void WarnMissing(std::string_view name) const;

  const AnimatorController* bound_ = nullptr;
  std::vector<float> values_;               // one per parameter (bools and triggers 0/1)
  std::vector<std::vector<Track>> tracks_;  // per state
  int state_ = -1;
  double time_ = 0;
  bool entered_ = false;  // the state's time-0 events are still to send
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
