/*
 * Keeps the fill amount in range at both ends. Reflection binds straight to fillAmount_ and
 * bypasses SetFillAmount, so the getter has to clamp again. NaN is turned into 0 first, because
 * std::clamp would pass it through.
 */
#include "engine/widgets/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
  ZORN_FIELD(t, sprite);
  ZORN_FIELD(t, color);
  t.field("fillAmount", &Image::fillAmount_);
  ZORN_FIELD(t, fillMethod);
  ZORN_FIELD(t, cornerRadius);
  ZORN_FIELD(t, preserveAspect);
  ZORN_FIELD(t, raycastTarget);
}

float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
