#pragma once
// An image widget: a sprite (or none: a plain rectangle of its colour), a
// tint colour with alpha, and a fill amount for bars and radial fills.
// The fill amount always reads within [0, 1]: writes are clamped, and so is
// a value read from a scene file.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/services/resources.h"

namespace engine {

class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";
  static void Reflect(TypeBuilder<Image>& t);

  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();

  float fillAmount() const;
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
