#pragma once
// The pain overlay: a full-screen image flashed in a colour that fades out.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class Image;
}

namespace game {

class PainFade : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PainFade";
  static void Reflect(engine::TypeBuilder<PainFade>& t);

  engine::Ref<engine::Image> painImageComponent;  // this object's image when not set

  // Shows `color` (its alpha clamped to [0, 1]) and fades it over `length`
  // seconds of game time; a new flash replaces the running one.
  void FadeIn(const engine::Color& color, float length);
  // The flash's opacity now.
  float alpha() const;

 // The overlay image: `painImageComponent`, else this object's.
  engine::Image* image() const;

 private:
  engine::Routine Fade(engine::Color color, float length);
};

}  // namespace game
