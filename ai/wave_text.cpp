/*
 * Shows two numbers on a label and rewrites it when either differs from the remembered pair, which
 * OnEnable resets so that a line switched on again is written afresh.
 */
#include "ai/wave_text.h"

#include <cstdio>

#include "engine/core/reflect.h"
#include "engine/widgets/text.h"

namespace game {

void WaveText::Reflect(engine::TypeBuilder<WaveText>& t) { ZORN_FIELD(t, textColor); }

void WaveText::OnEnable() { oldWave = oldWave2 = -512; }

void WaveText::Start() { uiTextComponent = GetComponent<engine::Text>(); }

void WaveText::Update() {
  if (waveGui == oldWave && waveGui2 == oldWave2) return;
  oldWave = waveGui;
  oldWave2 = waveGui2;
  engine::Text* label = uiTextComponent.get();
  if (!label) return;
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "Wave %d - Remaining : %d", waveGui, waveGui2);
  // A failed format gives a negative length and leaves the line empty.
  label->text.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
  label->color = textColor;
}

}  // namespace game
