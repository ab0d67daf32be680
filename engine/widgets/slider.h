#pragma once
// A slider: a value between a minimum and a maximum (progress bars, ratings).
// The value always reads within [minValue, maxValue]: writes are clamped,
// and so is a value read from a scene file.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class Slider : public Component {
 public:
  static constexpr const char* kTypeName = "Slider";
  static void Reflect(TypeBuilder<Slider>& t);

  float minValue = 0;
  float maxValue = 1;
  // How the window draws it: a track and the filled part up to the value.
  Color backgroundColor{0.1f, 0.1f, 0.12f, 0.8f};
  Color fillColor{0.98f, 0.72f, 0.16f, 1};

  float value() const;
  void SetValue(float v);
  // The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;

 private:
  float Clamp(float v) const;
  float value_ = 0;
};

}  // namespace engine
