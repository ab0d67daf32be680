#pragma once
// A text label: the string it shows, its colour, font size (canvas units)
// and alignment in its rectangle. Lines break at "\n" and wrap at the
// rectangle's width. Whether it shows at all is the component's enabled
// flag (and its object's activity).
#include <string>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/widgets/text_anchor.h"

namespace engine {

class Text : public Component {
 public:
  static constexpr const char* kTypeName = "Text";
  static void Reflect(TypeBuilder<Text>& t);

  std::string text;
  Color color = Color::White();
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;

  std::string CheckFields() const override;
};

}  // namespace engine
