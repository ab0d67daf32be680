/*
 * Forwards a component's requests to its owner and its world, which keep the routines and
 * scheduled calls. The component passes itself along as the key, so stopping or cancelling by name
 * touches only its own entries. Nearly everything here goes through owner_, so it works only once
 * the component is attached to an object, not in a constructor.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again does nothing, so the world hears only of real changes.
  if (enabled_ == enabled || dead_) return;
  // Set before the world is told, so code run from that call already sees the new state.
  enabled_ = enabled;
  owner_->world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !dead_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine("", std::move(routine)); }

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
  // Only the object's activity counts; a disabled component may still start routines. The empty
  // handle returned here stands for no routine.
  if (dead_ || !owner_->activeInHierarchy()) {
    Log::Warning("Routine \"" + std::string(name) + "\" not started: \"" + owner_->Path() + "\" is inactive");
    return {};
  }
  return world().routines().Start(this, name, std::move(routine));
}

void Component::StopRoutine(std::string_view name) { world().routines().StopByName(this, name); }
void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAll(this); }
bool Component::IsRoutineRunning(std::string_view name) const { return world().routines().IsRunning(this, name); }

void Component::Invoke(std::string_view name, std::function<void()> fn, float delay) {
  InvokeRepeating(name, std::move(fn), delay, 0);
}

void Component::InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float period) {
  // Unlike StartRoutine, this drops the call without a warning.
  if (dead_ || !owner_->activeInHierarchy()) return;
  world().Schedule(this, name, std::move(fn), delay, period);
}

// A null name means every name.
void Component::CancelInvoke() { world().CancelScheduled(this, nullptr); }
void Component::CancelInvoke(std::string_view name) { world().CancelScheduled(this, &name); }
bool Component::IsInvoking(std::string_view name) const { return world().IsScheduled(this, name); }

void Component::SendMessage(std::string_view message, const MessageArg& arg) const {
  owner_->SendMessage(message, arg);
}

}  // namespace engine
