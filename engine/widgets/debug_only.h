#pragma once
// Widgets for the developer only (test buttons and the like): the canvas
// group on this object shows them, and lets fingers reach them, only while
// the debug view is shown (--debug-view, the debug key), in a window and
// headless alike. Scripts and tools still press them by their path.
#include "engine/core/component.h"

namespace engine {

class DebugOnly : public Component {
 public:
  static constexpr const char* kTypeName = "DebugOnly";
  static void Reflect(TypeBuilder<DebugOnly>& t);

  void Awake() override;
  void Update() override;

 private:
  void Apply();
};

}  // namespace engine
