#pragma once
// Lets scene-set calls (button clicks, scripts) show and hide an object: the
// message "SetActive" with true or false, answered by the object that
// carries this component, also while it is inactive.
#include "engine/core/component.h"

namespace engine {

class Activator : public Component {
 public:
  static constexpr const char* kTypeName = "Activator";
  static void Reflect(TypeBuilder<Activator>& t);
  void SetActive(bool active);
};

}  // namespace engine
