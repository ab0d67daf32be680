/*
 * Turns the screen size and the scaler's fields into one scale factor, which layout divides by to
 * get canvas units. ScaleFor guards its own inputs because the fields are public and can change
 * after CheckFields has passed them.
 */
#include "engine/widgets/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"

namespace engine {

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  ZORN_FIELD(t, uiScaleMode);
  ZORN_FIELD(t, referenceResolution);
  ZORN_FIELD(t, matchWidthOrHeight);
  ZORN_FIELD(t, scaleFactor);
}

// Blending logarithms multiplies ratios instead of averaging them: 3840x1080 against 1920x1080 at
// match 0.5 gives logs 1 and 0, so 2^0.5, about 1.41.
float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1;
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) return 1;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

std::string CanvasScaler::CheckFields() const {
  // Written as negated comparisons so that NaN fails too.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0) || !std::isfinite(referenceResolution.x) ||
      !std::isfinite(referenceResolution.y))
    return "referenceResolution must be positive";
  if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1)) return "matchWidthOrHeight must lie within [0, 1]";
  if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) return "scaleFactor must be positive";
  return {};
}

}  // namespace engine
