/*
 * Three small components that exercise the engine's callbacks and write what happens to the log,
 * each line stamped with frame and game time. One logs its lifecycle, one runs a routine that
 * changes the global time scale beside a repeating beat, and one draws a menu in the GUI pass.
 * Their Reflect functions publish fields and messages by name, and the registration function at
 * the end touches each type once.
 */
#include "app/demo_components.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/services/application.h"

namespace app {

using engine::Log;
using engine::Time;

namespace {
// Gives a prefix such as "[frame 120, t=2.00] ", with its trailing space.
std::string Stamp() {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[frame %llu, t=%.2f] ", static_cast<unsigned long long>(Time::frameCount()),
                Time::time());
  return buf;
}
}  // namespace

void DemoLogger::Reflect(engine::TypeBuilder<DemoLogger>& t) {
  t.field("every", &DemoLogger::every).message("Ping", &DemoLogger::Ping);
}

void DemoLogger::Awake() { Log::Info(Stamp() + gameObject().name + ": Awake"); }
void DemoLogger::OnEnable() { Log::Info(Stamp() + gameObject().name + ": OnEnable"); }
void DemoLogger::Start() { Log::Info(Stamp() + gameObject().name + ": Start"); }
void DemoLogger::Update() {
  // Testing every first avoids a remainder by zero and also stops the count while it is zero or
  // negative. With 60, lines appear at updates 60, 120 and so on.
  if (every > 0 && ++frames_ % every == 0) Log::Info(Stamp() + gameObject().name + ": Update #" + std::to_string(frames_));
}
void DemoLogger::OnDisable() { Log::Info(Stamp() + gameObject().name + ": OnDisable"); }
void DemoLogger::OnDestroy() { Log::Info(Stamp() + gameObject().name + ": OnDestroy"); }
void DemoLogger::Ping() { Log::Info(Stamp() + gameObject().name + ": Ping received"); }

void DemoTimeKeeper::Reflect(engine::TypeBuilder<DemoTimeKeeper>& t) {
  t.field("wait", &DemoTimeKeeper::wait).field("slowScale", &DemoTimeKeeper::slowScale).field("doomed", &DemoTimeKeeper::doomed);
}

// The beat runs alongside the routine and counts game seconds, so its lines spread out in real
// time as the routine slows the scale.
void DemoTimeKeeper::Start() {
  StartRoutine("Sequence", Sequence());
  InvokeRepeating("Beat", [this] { Beat(); }, 0, 1);
}

void DemoTimeKeeper::Beat() { Log::Info(Stamp() + "beat " + std::to_string(++beats_) + " (every game second)"); }

engine::Routine DemoTimeKeeper::Sequence() {
  Log::Info(Stamp() + "routine: waiting " + std::to_string(wait) + " game seconds at time scale 1");
  co_await engine::Wait(wait);
  Log::Info(Stamp() + "routine: slowing time to " + std::to_string(slowScale));
  Time::SetTimeScale(slowScale);
  // Still game seconds: with wait 2 and slowScale 0.5 this takes about four real seconds.
  co_await engine::Wait(wait);
  Log::Info(Stamp() + "routine: pausing (time scale 0) for 30 frames");
  Time::SetTimeScale(0);
  // Counts frames because game time stands still at scale 0, where a wait in game seconds would
  // not end.
  for (int i = 0; i < 30; ++i) co_await engine::NextFrame();
  Time::SetTimeScale(1);
  Log::Info(Stamp() + "routine: time scale back to 1");
  // Skipped when no object was assigned or it is already gone. The name is logged before the
  // destroy, while the object is still there to read.
  if (engine::GameObject* d = doomed.get()) {
    Log::Info(Stamp() + "routine: destroying " + d->name);
    world().Destroy(d);
  }
  // Lets a frame pass before the reference is tested. It also reads absent if nothing was ever
  // assigned.
  co_await engine::NextFrame();
  Log::Info(Stamp() + std::string("routine: reference to the destroyed object reads ") + (doomed ? "present" : "absent"));
}

void DemoMenu::Reflect(engine::TypeBuilder<DemoMenu>& t) {
  t.field("buttonWidth", &DemoMenu::buttonWidth)
      .field("buttonHeight", &DemoMenu::buttonHeight)
      .field("spacing", &DemoMenu::spacing)
      .field("slowMotion", &DemoMenu::slowMotion);
}

void DemoMenu::OnGUI() {
  using engine::GUI;
  using engine::Rect;
  const float w = buttonWidth, h = buttonHeight, s = spacing;
  // Centred across and 30% down: a 1280 by 720 screen with the default sizes gives left 520 and
  // top 216.
  const float left = engine::Application::screenWidth() * 0.5f - w * 0.5f;
  const float top = engine::Application::screenHeight() * 0.3f;
  GUI::skin().fontSize = 20;
  GUI::color = {0.9f, 0.95f, 1.0f, 1};
  // Three rows with a margin: for top 216 the box spans 158 to 342, with the title at 168, the
  // button at 216 and the toggle at 274.
  GUI::Box(Rect(left - s, top - h - s, w + 2 * s, 3 * (h + s) + s));
  GUI::Label(Rect(left, top - h, w, h), "Demo menu");
  if (GUI::Button(Rect(left, top, w, h), "Resume")) {
    Log::Info(Stamp() + "menu: Resume clicked");
    // Takes effect for later passes; the toggle below is still handled in this one.
    SetEnabled(false);
  }
  // Toggle returns the state after any click, so a difference from the field means a change,
  // logged once.
  const bool slow = GUI::Toggle(Rect(left, top + h + s, w, h), slowMotion, "Slow motion");
  if (slow != slowMotion) {
    slowMotion = slow;
    Log::Info(Stamp() + "menu: Slow motion " + (slow ? "on" : "off"));
  }
}

void RegisterDemoTypes() {
  engine::TypeOf<DemoMenu>();
  engine::TypeOf<DemoLogger>();
  engine::TypeOf<DemoTimeKeeper>();
}

}  // namespace app
