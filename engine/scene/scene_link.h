#pragma once
// Lets scene-set calls (button clicks, scripts) change the scene by name:
// the message "LoadScene" with the scene name as its argument.
#include <string>

#include "engine/core/component.h"

namespace engine {

class SceneLink : public Component {
 public:
  static constexpr const char* kTypeName = "SceneLink";
  static void Reflect(TypeBuilder<SceneLink>& t);
  void LoadScene(const std::string& name);
};

}  // namespace engine
