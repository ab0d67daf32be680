#pragma once
// A light. The 3D view lights the scene with the first active, enabled
// directional light (plus the scene's ambient colour); point and spot
// lights are kept for the game logic (range, angle, on and off). A
// directional light shines along its transform's +Z. `cookie` is a texture
// the light projects (set by the game, e.g. animated caustics).
#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/texture.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
template <class E>
struct EnumNames;
template <>
struct EnumNames<LightType> {
  static constexpr const char* names[] = {"Directional", "Point", "Spot"};
};

class Light : public Component {
 public:
  static constexpr const char* kTypeName = "Light";
  static void Reflect(TypeBuilder<Light>& t);

  LightType lightType = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;      // point and spot
  float spotAngle = 30;  // degrees, full cone
  std::shared_ptr<const Texture> cookie;

  // The first light whose type is directional and whose object is active,
  // enabled or not, in scene order; null when there is none.
  static Light* FirstActiveDirectional(const World& world);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
