#pragma once
// The HUD's warm-up line on a text label: "WAVE COMPLETE" while the last
// wave's message shows, "INCOMING WAVE" once the wave is let loose, else
// "Warmup Time : " and the seconds left, rounded to the nearest whole number
// (halves to the even one). The label changes only when the seconds do.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class Text;
}

namespace game {

class WarmupText : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WarmupText";
  static void Reflect(engine::TypeBuilder<WarmupText>& t);

  // Writes the line for `seconds` left and the two flags into `out` (into
  // its own storage: a label keeps its buffer from one second to the next).
  static void Line(std::string& out, float seconds, bool waveBegins, bool waveComplete);

  void OnEnable() override;
  void Start() override;
  void Update() override;

  float warmupGui = 0;
  float oldWarmup = -512;
  engine::Color textColor{1, 1, 1, 1};
  bool waveBegins = false;
  bool waveComplete = false;
  engine::Ref<engine::Text> uiTextComponent;

 private:
  long shownSeconds_ = -1;
  int shownState_ = -1;  // 0 countdown, 1 incoming, 2 complete
};

}  // namespace game
