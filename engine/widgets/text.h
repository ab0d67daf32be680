#pragma once
// A text label: the string it shows and its colour. Whether it shows at all
// is the component's enabled flag (and its object's activity).
#include <string>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class Text : public Component {
 public:
  static constexpr const char* kTypeName = "Text";
  static void Reflect(TypeBuilder<Text>& t);

  std::string text;
  Color color = Color::White();
};

}  // namespace engine
