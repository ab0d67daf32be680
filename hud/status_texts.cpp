#include "hud/status_texts.h"

#include <charconv>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/trace.h"
#include "engine/widgets/text.h"
#include "hud/trace_kinds.h"

namespace game {

namespace {

// Appends a number in its shortest form: 30, -12, 12.5.
template <class N>
void AppendNumber(std::string& out, N value) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out.append(buf, end);
}

// The label's text becomes `prefix` followed by `value` (and " / " and
// `second` when there is one). Reuses the label's storage, so a redraw of
// a number no longer than before allocates nothing.
template <class N>
void Draw(engine::Text& label, std::string_view prefix, N value, const N* second = nullptr) {
  label.text.assign(prefix);
  AppendNumber(label.text, value);
  if (second) {
    label.text.append(" / ");
    AppendNumber(label.text, *second);
  }
  if (engine::trace::On())
    engine::trace::Emit(kinds::HudText, {{"label", label.gameObject().Path()}, {"text", label.text}});
}

// A meter text's frame: redraws when `value` differs from `old`.
void MeterFrame(engine::Text* label, std::string_view prefix, float value, float& old, bool clampNegative) {
  if (value == old) return;
  if (label) Draw(*label, prefix, clampNegative && value < 0 ? 0.0f : value);
  old = value;
}

void MeterStart(engine::Component& c, engine::Ref<engine::Text>& label, const engine::Color& color, float& old) {
  label = c.GetComponent<engine::Text>();
  if (engine::Text* t = label.get()) t->color = color;
  old = -512;
}

}  // namespace

void AmmoText::Reflect(engine::TypeBuilder<AmmoText>& t) {
  ZORN_FIELD(t, ammoGui);
  ZORN_FIELD(t, ammoGui2);
  ZORN_FIELD(t, showMags);
}

void AmmoText::OnEnable() {
  label_ = GetComponent<engine::Text>();
  oldAmmo = oldAmmo2 = -512;
}

void AmmoText::Update() {
  if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2) return;
  if (engine::Text* t = label_.get()) {
    if (showMags) Draw(*t, "Ammo : ", ammoGui, &ammoGui2);
    else Draw(*t, "Ammo : ", ammoGui2);
  }
  oldAmmo = ammoGui;
  oldAmmo2 = ammoGui2;
}

void HealthText::Reflect(engine::TypeBuilder<HealthText>& t) {
  ZORN_FIELD(t, healthGui);
  ZORN_FIELD(t, textColor);
  ZORN_FIELD(t, showNegativeHP);
}

void HealthText::Start() { MeterStart(*this, label_, textColor, oldHealthGui); }

void HealthText::Update() { MeterFrame(label_.get(), "Health : ", healthGui, oldHealthGui, !showNegativeHP); }

void HungerText::Reflect(engine::TypeBuilder<HungerText>& t) {
  ZORN_FIELD(t, hungerGui);
  ZORN_FIELD(t, textColor);
}

void HungerText::Start() { MeterStart(*this, label_, textColor, oldHungerGui); }

void HungerText::Update() { MeterFrame(label_.get(), "Hunger : ", hungerGui, oldHungerGui, false); }

void ThirstText::Reflect(engine::TypeBuilder<ThirstText>& t) {
  ZORN_FIELD(t, thirstGui);
  ZORN_FIELD(t, textColor);
}

void ThirstText::Start() { MeterStart(*this, label_, textColor, oldThirstGui); }

void ThirstText::Update() { MeterFrame(label_.get(), "Thirst : ", thirstGui, oldThirstGui, false); }

}  // namespace game
