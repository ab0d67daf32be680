/*
 * Flashes an image and lowers its alpha in one named routine. FadeIn stops the running flash
 * first, so two of them do not write the same alpha in turn.
 */
#include "player/pain_fade.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/widgets/image.h"

namespace game {

void PainFade::Reflect(engine::TypeBuilder<PainFade>& t) { ZORN_FIELD(t, painImageComponent); }

engine::Image* PainFade::image() const {
  if (engine::Image* img = painImageComponent.get()) return img;
  return GetComponent<engine::Image>();
}

float PainFade::alpha() const {
  const engine::Image* img = image();
  return img ? img->color.a : 0;
}

void PainFade::FadeIn(const engine::Color& color, float length) {
  StopRoutine("Fade");
  StartRoutine("Fade", Fade(color, length));
}

// The colour is taken by value because the routine outlives the reference given to FadeIn.
engine::Routine PainFade::Fade(engine::Color color, float length) {
  engine::Image* img = image();
  if (!img || !(length > 0)) co_return;
  const float target = engine::Clamp01(color.a);
  img->color = {color.r, color.g, color.b, 0};
  float t = 0;
  while (t < 3 * length) {
    // t runs 1.15 times as fast as game time, so alpha reaches 0 after length / 1.15 seconds and
    // the clamp holds it there. With target 0.8 and length 2, t = 1 gives 0.4.
    t += engine::Time::deltaTime() * 1.15f;
    if ((img = image()) == nullptr) co_return;
    img->color.a = engine::Clamp01(target * (length - t) / length);
    co_await engine::NextFrame();
  }
}

}  // namespace game
