#pragma once
// A no-argument event: calls set in the scene (a target object and an
// operation name with an optional constant argument, delivered as a message)
// and listeners added at run time, called in the order they were added.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/message.h"

namespace engine {

struct PersistentCall {
  Ref<GameObject> target;
  std::string message;
  MessageArg arg;
};

class Event {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke();

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
