/*
 * Runs the scene's calls first, then the run-time listeners, each from a copy of its list.
 */
#include "engine/core/event.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

int Event::AddListener(std::function<void()> fn) {
  listeners_.push_back({nextId_, std::move(fn)});
  // Ids count up and are not reused, so an old id cannot remove a newer listener.
  return nextId_++;
}

void Event::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void Event::Invoke() {
  // Copies: a call may change this event or destroy its owner.
  const std::vector<PersistentCall> persistent = calls;
  for (const auto& c : persistent)
    if (GameObject* t = c.target.get()) t->Call(c.message, c.arg);
  // Copied after the scene calls, so a listener they add runs in this same Invoke; one added by a
  // listener waits for the next.
  const std::vector<Listener> now = listeners_;
  for (const auto& l : now) l.fn();
}

}  // namespace engine
