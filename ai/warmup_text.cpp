/*
 * Turns a number and two flags, written from outside, into the text of a label. OnEnable forgets
 * what was shown so that the next Update writes afresh, Start finds the label, and Update
 * compares, formats and colours.
 */
#include "ai/warmup_text.h"

#include <cmath>
#include <cstdio>

#include "engine/core/reflect.h"
#include "engine/widgets/text.h"

namespace game {

void WarmupText::Reflect(engine::TypeBuilder<WarmupText>& t) { ZORN_FIELD(t, textColor); }

namespace {
// std::nearbyint rounds halves to the even neighbour (the default mode).
long Whole(float seconds) { return static_cast<long>(std::nearbyint(seconds)); }
}  // namespace

void WarmupText::Line(std::string& out, float seconds, bool waveBegins, bool waveComplete) {
  // A finished wave wins over a beginning one when both flags are set.
  if (waveComplete) {
    out.assign("WAVE COMPLETE");
  } else if (waveBegins) {
    out.assign("INCOMING WAVE");
  } else {
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "Warmup Time : %ld", Whole(seconds));
    out.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
  }
}

void WarmupText::OnEnable() {
  oldWarmup = -512;
  shownState_ = -1;
}

void WarmupText::Start() { uiTextComponent = GetComponent<engine::Text>(); }

void WarmupText::Update() {
  if (warmupGui == oldWarmup) return;
  oldWarmup = warmupGui;
  engine::Text* label = uiTextComponent.get();
  if (!label) return;
  // The same words as last time need no new text.
  const int state = waveComplete ? 2 : waveBegins ? 1 : 0;
  // Outside the countdown the seconds count as 0. Within it 29.6 and 30.4 both give 30, so the
  // text is left alone.
  const long seconds = state == 0 ? Whole(warmupGui) : 0;
  if (state != shownState_ || seconds != shownSeconds_) {
    Line(label->text, warmupGui, waveBegins, waveComplete);
    shownState_ = state;
    shownSeconds_ = seconds;
  }
  label->color = textColor;
}

}  // namespace game
