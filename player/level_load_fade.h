#pragma once
// The full-screen fade object: uncovers the view when a level starts and
// covers it in black when the player dies. Runs on game time.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class LevelLoadFade : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelLoadFade";
  static void Reflect(engine::TypeBuilder<LevelLoadFade>& t);
  static constexpr int kFadeLayer = 14;

  engine::Ref<engine::GameObject> LevelLoadFadeobj;  // this object when not set
  engine::Ref<engine::Image> fadeImage;              // the fade object's image when not set

  // Shows the fade object in `color`, then uncovers (`fadeIn`) or covers
  // over `length` seconds.
  void FadeAndLoadLevel(const engine::Color& color, float length, bool fadeIn);
  // From covered to clear, starting 0.8 s after the level loaded; the fade
  // object is hidden at the end.
  void StartFadeIn(float length);
  // From clear to covered; the fade object is hidden 1 s after.
  void StartFadeOut(float length);
  void StopFades();
  float alpha() const;

 private:
  engine::Image* Image() const;
  engine::Routine DoFadeIn(float length);
  engine::Routine DoFadeOut(float length);
  void SetAlpha(float a);
  engine::GameObject* FadeObject() const;
};

}  // namespace game
