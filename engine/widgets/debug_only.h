#pragma once
// Widgets for the developer only (test buttons and the like): in a window
// the canvas group on this object shows them, and lets fingers and clicks
// reach them, only while the debug view is shown (--debug-view). Headless
// runs draw nothing and leave them pressable, for run scripts and tests.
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
