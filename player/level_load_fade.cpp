/*
 * Animates an image's alpha over several frames with two routines, one that uncovers and one that
 * covers. FadeAndLoadLevel prepares the object's layer, colour and visibility, then starts one of
 * them; it loads no level itself. Both routines write through SetAlpha and hide the object as
 * their last step. The object and image are looked up again at each use.
 */
#include "player/level_load_fade.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/widgets/image.h"

namespace game {

void LevelLoadFade::Reflect(engine::TypeBuilder<LevelLoadFade>& t) {
  ZORN_FIELD(t, LevelLoadFadeobj);
  ZORN_FIELD(t, fadeImage);
}

// Read through these: the fade object usually starts hidden, before Awake.
engine::GameObject* LevelLoadFade::FadeObject() const {
  return LevelLoadFadeobj ? LevelLoadFadeobj.get() : &gameObject();
}

engine::Image* LevelLoadFade::Image() const {
  if (engine::Image* img = fadeImage.get()) return img;
  const engine::GameObject* o = FadeObject();
  return o ? o->GetComponent<engine::Image>() : nullptr;
}

// A hidden object counts as clear, so this gives 0 even while the image's colour still holds an
// alpha.
float LevelLoadFade::alpha() const {
  const engine::Image* img = Image();
  const engine::GameObject* o = FadeObject();
  return img && o && o->activeInHierarchy() ? img->color.a : 0;
}

void LevelLoadFade::SetAlpha(float a) {
  if (engine::Image* img = Image()) img->color.a = engine::Clamp01(a);
}

void LevelLoadFade::FadeAndLoadLevel(const engine::Color& color, float length, bool fadeIn) {
  engine::GameObject* o = FadeObject();
  if (!o) return;
  o->SetLayer(kFadeLayer);
  if (engine::Image* img = Image()) img->color = color;
  o->SetActive(true);
  if (fadeIn)
    StartFadeIn(length);
  else
    StartFadeOut(length);
}

void LevelLoadFade::StartFadeIn(float length) { StartRoutine("DoFadeIn", DoFadeIn(length)); }
void LevelLoadFade::StartFadeOut(float length) { StartRoutine("DoFadeOut", DoFadeOut(length)); }

void LevelLoadFade::StopFades() {
  StopRoutine("DoFadeIn");
  StopRoutine("DoFadeOut");
}

engine::Routine LevelLoadFade::DoFadeIn(float length) {
  while (engine::Time::timeSinceLevelLoad() < 0.8) co_await engine::NextFrame();
  float t = 0;
  while (t < length) {
    // Time is added before the alpha is set, so the last pass has t >= length and the clamp leaves
    // exactly 0. With length 2, t = 0.5 gives 0.75.
    t += engine::Time::deltaTime();
    SetAlpha(length > 0 ? (length - t) / length : 0);
    co_await engine::NextFrame();
  }
  if (engine::GameObject* o = FadeObject()) o->SetActive(false);
}

engine::Routine LevelLoadFade::DoFadeOut(float length) {
  // Replaces the alpha that came with the colour, so the cover builds up from clear.
  SetAlpha(0);
  float t = 0;
  while (t < length) {
    t += engine::Time::deltaTime();
    SetAlpha(length > 0 ? t / length : 1);
    co_await engine::NextFrame();
  }
  co_await engine::Wait(1);
  if (engine::GameObject* o = FadeObject()) o->SetActive(false);
}

}  // namespace game
