#include "app/bot_hands.h"

#include <cstdio>

#include "engine/core/time.h"

namespace app {

void BotHands::Act(ScriptAction& a) {
  a.time = engine::Time::unscaledTime();
  player_.Apply(a);
}

void BotHands::Axis(const char* name, float value) {
  action_.kind = ActionKind::Axis;
  action_.name = name;
  action_.value = value;
  Act(action_);
}

void BotHands::Button(const char* name, bool down) {
  action_.kind = down ? ActionKind::Press : ActionKind::Release;
  action_.name = name;
  Act(action_);
}

void BotHands::Tap(engine::Vector2 at) {
  action_.kind = ActionKind::Tap;
  action_.x = at.x;
  action_.y = at.y;
  char name[64];
  std::snprintf(name, sizeof name, "%g %g", static_cast<double>(at.x), static_cast<double>(at.y));
  action_.name = name;
  Act(action_);
}

}  // namespace app
