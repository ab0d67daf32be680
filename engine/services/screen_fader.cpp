/*
 * Queues timed opacity changes and computes the cover's current opacity from the clock whenever
 * asked, so the result does not depend on how often Update runs. Enqueue chains each fade to the
 * previous one, and Update merely discards finished ones. A single global reference settles which
 * fader is in charge when several exist.
 */
#include "engine/services/screen_fader.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace engine {

namespace {
Ref<ScreenFader> g_fader;
}

void ScreenFader::Reflect(TypeBuilder<ScreenFader>& t) { t.field("fadeColor", &ScreenFader::fadeColor); }

ScreenFader& ScreenFader::Instance() {
  // A fader already marked for destruction is passed over, so callers do not queue fades on an
  // object about to vanish.
  if (ScreenFader* f = g_fader.get(); f && !f->destroyPending()) return *f;
  World& w = World::Current();
  ScreenFader* found = nullptr;
  std::vector<ScreenFader*> all;
  w.FindObjectsOfType<ScreenFader>(all);
  for (ScreenFader* f : all)
    if (!f->destroyPending()) {
      found = f;
      break;
    }
  if (!found) found = w.CreateObject("ScreenFader")->AddComponent<ScreenFader>();
  g_fader = found;
  w.DontDestroyOnLoad(&found->gameObject());
  return *found;
}

void ScreenFader::Awake() {
  ScreenFader* kept = g_fader.get();
  if (kept && kept != this && !kept->destroyPending()) {
    Log::Info("Screen fader: \"" + gameObject().Path() + "\" removed, the fader on \"" + kept->gameObject().Path() +
              "\" is kept");
    world().Destroy(this);
  }
}

double ScreenFader::Now() const { return world().time().unscaledTime; }

void ScreenFader::Enqueue(float duration, float target) {
  const double now = Now();
  // The last fade may be over but not yet dropped by Update; max then starts the new one now
  // instead of in the past. At time 10, FadeIn(2) runs from 10 to 12 and a following FadeOut(1)
  // from 12 to 13.
  const double begin = queue_.empty() ? now : std::max(now, queue_.back().begin + queue_.back().duration);
  const float from = queue_.empty() ? settled_ : queue_.back().to;
  queue_.push_back({begin, std::max(0.0f, duration), from, target});
  settled_ = target;
}

void ScreenFader::FadeIn(float duration) { Enqueue(duration, 1); }
void ScreenFader::FadeOut(float duration) { Enqueue(duration, 0); }

float ScreenFader::AlphaAt(const Fade& f, double now) const {
  // Tested first so that a zero duration never reaches the division below.
  if (f.duration <= 0 || now >= f.begin + f.duration) return f.to;
  if (now <= f.begin) return f.from;
  const float k = static_cast<float>((now - f.begin) / f.duration);
  return f.from + (f.to - f.from) * k;
}

float ScreenFader::alpha() const {
  const double now = Now();
  // The last fade that has begun decides; later ones wait their turn.
  const Fade* current = nullptr;
  for (const Fade& f : queue_) {
    if (f.begin > now && current) break;
    current = &f;
  }
  // With an empty queue the cover rests at the last target asked for, so dropping finished fades
  // causes no jump.
  return current ? AlphaAt(*current, now) : settled_;
}

bool ScreenFader::fading() const {
  const double now = Now();
  return std::any_of(queue_.begin(), queue_.end(), [now](const Fade& f) { return now < f.begin + f.duration; });
}

void ScreenFader::Update() {
  const double now = Now();
  while (!queue_.empty() && now >= queue_.front().begin + queue_.front().duration) queue_.pop_front();
}

}  // namespace engine
