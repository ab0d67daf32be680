/*
 * Clamps the value on reading as well as writing, because reflection fills value_ directly and the
 * limits can change later. Crossed limits are sorted first, as std::clamp needs them in order.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  ZORN_FIELD(t, minValue);
  ZORN_FIELD(t, maxValue);
  t.field("value", &Slider::value_);
  ZORN_FIELD(t, backgroundColor);
  ZORN_FIELD(t, fillColor);
}

float Slider::Clamp(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) return lo;
  return std::clamp(v, lo, hi);
}

float Slider::value() const { return Clamp(value_); }
void Slider::SetValue(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  // Crossed limits work too: from 10 down to 0, a value of 8 gives -2 / -10 = 0.2.
  return range == 0 ? 0.0f : (value() - minValue) / range;
}

}  // namespace engine
