#pragma once
// An object's own fog: while it is active and enabled the scene's fog
// (and, with `setSkyColor`, its sky colour) take these values; when it goes
// the values it replaced come back. A part of a scene that is switched on
// one at a time (a level, an area) carries its own look this way; the sky's
// horizon takes the fog's colour, so the sky meets the fog there.
//
//   {"type": "FogSettings", "fogMode": "Linear", "fogColor": [0.7, 0.74, 0.78],
//    "fogStartDistance": 20, "fogEndDistance": 140, "setSkyColor": true, "skyColor": [0.5, 0.66, 0.86]}
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/render_settings.h"

namespace engine {

class FogSettings : public Component {
 public:
  static constexpr const char* kTypeName = "FogSettings";
  static void Reflect(TypeBuilder<FogSettings>& t);

  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.6f, 0.7f, 0.8f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 25;
  float fogEndDistance = 170;
  bool setSkyColor = false;
  Color skyColor{0.45f, 0.62f, 0.85f, 1};

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderSettings replaced_;  // what the scene had before this took over
  bool applied_ = false;
};

}  // namespace engine
