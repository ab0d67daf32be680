#include "engine/widgets/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillMethod", &Image::fillMethod)
      .field("cornerRadius", &Image::cornerRadius)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget);
}

float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
