#pragma once
// On screens 1080 pixels high or more, lays the given canvases out for the
// screen's own resolution (their scalers' reference resolution becomes the
// screen size), once, when the component first runs; smaller screens keep
// the scene's setting.
#include <vector>

#include "engine/core/component.h"
#include "engine/widgets/canvas.h"

namespace game {

class UIAdjuster : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UIAdjuster";
  static void Reflect(engine::TypeBuilder<UIAdjuster>& t);

  std::vector<engine::Ref<engine::Canvas>> canvases;  // each with a CanvasScaler

  void Start() override;
};

}  // namespace game
