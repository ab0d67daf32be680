#pragma once
// The screen-fade kit: a full-screen cover of `fadeColor` whose opacity the
// game fades in (covers the screen) and out (uncovers it) over given
// durations. Fades queue: each starts when the one before it ends, from
// where that one left the cover, so a fade out asked for before a scene
// load plays after the new scene is in.
//
// One instance per process: Instance() takes a ScreenFader found among the
// loaded scene objects, or makes an object "ScreenFader" for it, on first
// use; its object survives scene loads. A later scene's own ScreenFader
// removes itself while one is kept.
//
// Fades run on real time (unscaled), so they go on at time scale 0. A fade
// of 0 seconds or less jumps at once.
#include <deque>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class ScreenFader : public Component {
 public:
  static constexpr const char* kTypeName = "ScreenFader";
  static void Reflect(TypeBuilder<ScreenFader>& t);

  Color fadeColor = Color::Black();

  // Needs a current world.
  static ScreenFader& Instance();

  void FadeIn(float duration);
  void FadeOut(float duration);

  // Opacity of the cover now, 0 (clear) to 1 (covered).
  float alpha() const;
  bool fading() const;
  size_t queuedFades() const { return queue_.size(); }

  void Awake() override;
  void Update() override;

 private:
  struct Fade {
    double begin;
    float duration;
    float from;
    float to;
  };
  void Enqueue(float duration, float target);
  double Now() const;
  float AlphaAt(const Fade& f, double now) const;
  std::deque<Fade> queue_;
  float settled_ = 0;  // cover once every queued fade is done
};

}  // namespace engine
