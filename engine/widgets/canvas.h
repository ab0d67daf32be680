#pragma once
// A screen-space canvas: the root of a group of widgets. Canvases with a
// higher sorting order are drawn over those with a lower one.
#include "engine/core/component.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  static void Reflect(TypeBuilder<Canvas>& t);

  int sortingOrder = 0;
};

}  // namespace engine
