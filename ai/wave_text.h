#pragma once
// The HUD's wave line, "Wave 2 - Remaining : 4", on a text label. The wave
// manager writes the two numbers; the label changes only when they do.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class Text;
}

namespace game {

class WaveText : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WaveText";
  static void Reflect(engine::TypeBuilder<WaveText>& t);

  void OnEnable() override;
  void Start() override;
  void Update() override;

  int waveGui = 0;   // the wave
  int waveGui2 = 0;  // NPCs remaining
  int oldWave = -512, oldWave2 = -512;
  engine::Color textColor{1, 1, 1, 1};
  engine::Ref<engine::Text> uiTextComponent;
};

}  // namespace game
