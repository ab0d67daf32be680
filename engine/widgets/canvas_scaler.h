#pragma once
// How a canvas's units map to screen pixels. With ScaleWithScreenSize the
// canvas is laid out for `referenceResolution` and scaled to the screen:
// `matchWidthOrHeight` 0 follows the width, 1 the height, values between
// blend the two (geometrically, so 0.5 on a screen twice as wide and as high
// as the reference scales by 2). ConstantPixelSize scales by `scaleFactor`.
// A canvas without a scaler works in screen pixels.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <class E>
struct EnumNames;
template <>
struct EnumNames<ScaleMode> {
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

class CanvasScaler : public Component {
 public:
  static constexpr const char* kTypeName = "CanvasScaler";
  static void Reflect(TypeBuilder<CanvasScaler>& t);

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;

  // Screen pixels per canvas unit on a screen of `screen` pixels; 1 when
  // either size is not positive.
  float ScaleFor(Vector2 screen) const;

  std::string CheckFields() const override;
};

}  // namespace engine
