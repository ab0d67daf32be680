#pragma once
// Lets scene-set calls (button clicks, event calls, scripts) show and hide an
// object: the call "SetActive" with true or false, or "Toggle" to flip it,
// answered by the object that carries this component, also while it is
// inactive (scene-set calls are direct calls, GameObject::Call; messages
// sent by code do not reach inactive objects).
#include "engine/core/component.h"

namespace engine {

class Activator : public Component {
 public:
  static constexpr const char* kTypeName = "Activator";
  static void Reflect(TypeBuilder<Activator>& t);
  void SetActive(bool active);
  void Toggle();
};

}  // namespace engine
