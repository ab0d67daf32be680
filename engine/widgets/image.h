#pragma once
// An image widget: a sprite (or none: a plain rectangle of its colour, with
// optionally rounded corners), a tint colour with alpha, and a fill amount
// for bars and radial fills: horizontal fills from the left, vertical from
// the bottom, radial clockwise from the top. The fill amount always reads
// within [0, 1]: writes are clamped, and so is a value read from a scene
// file. A raycast target catches touches, so a panel shields the widgets
// behind it.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/services/resources.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <class E>
struct EnumNames;
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";
  static void Reflect(TypeBuilder<Image>& t);

  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 0;  // canvas units; plain rectangles only
  bool preserveAspect = false;  // a sprite keeps its proportions, centred in the rectangle
  bool raycastTarget = true;

  float fillAmount() const;
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
