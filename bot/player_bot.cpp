#include "bot/player_bot.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "bot/view_angles.h"
#include "engine/services/application.h"

namespace bot {

using engine::Vector3;

namespace {
enum AxisSlot { kMoveX, kMoveY, kLookX, kLookY };
enum ButtonSlot { kFire, kReload };

}  // namespace

void PlayerBot::SetAxis(BotControls& hands, int slot, const char* name, float value) {
  if (axes_[slot] == value) return;
  axes_[slot] = value;
  hands.Axis(name, value);
}

void PlayerBot::SetButton(BotControls& hands, int slot, const char* name, bool down) {
  if (buttons_[slot] == down) return;
  buttons_[slot] = down;
  hands.Button(name, down);
}

void PlayerBot::LetGo(BotControls& hands) {
  SetAxis(hands, kMoveX, "Joystick Move X", 0);
  SetAxis(hands, kMoveY, "Joystick Move Y", 0);
  SetAxis(hands, kLookX, "Mouse X", 0);
  SetAxis(hands, kLookY, "Mouse Y", 0);
  SetButton(hands, kFire, "Fire", false);
  SetButton(hands, kReload, "Reload", false);
}

void PlayerBot::Look(BotControls& hands, float yawError, float pitchError) {
  // A share of the error each frame: the view settles whatever the frame rate.
  auto command = [&](float error) {
    if (std::fabs(error) < tuning_.lookDeadband) return 0.0f;
    const float c = error * tuning_.lookShare / tuning_.lookDegreesPerUnit;
    // Whole thousandths: a steady view hands over no new value.
    return std::round(engine::Clamp(c, -tuning_.maxLook, tuning_.maxLook) * 1000.0f) / 1000.0f;
  };
  SetAxis(hands, kLookX, "Mouse X", command(yawError));
  SetAxis(hands, kLookY, "Mouse Y", command(pitchError));
}

void PlayerBot::Think(engine::World& world, BotControls& hands) {
  eyes_.Look(world, tuning_.sightRange, tuning_.aimHeight, senses_);
  const double now = engine::Time::unscaledTime();
  if (now - lastTap_ >= tuning_.tapSeconds) {
    engine::Vector2 at;
    const engine::Vector2 screen{static_cast<float>(engine::Application::screenWidth()),
                                 static_cast<float>(engine::Application::screenHeight())};
    if (eyes_.ButtonToTap(world, screen, at)) {
      lastTap_ = now;
      hands.Tap(at);
    }
  }
  if (!senses_.inPlay) {
    walker_.Pause();
    LetGo(hands);
    return;
  }

  // An empty magazine with rounds to spare: reload (one press).
  const bool reload = senses_.magazine == 0 && senses_.reserve > 0 && !buttons_[kReload];
  SetButton(hands, kReload, "Reload", reload);

  if (senses_.hasHostile) {
    walker_.Pause();
    const Vector3 to = senses_.hostile - senses_.eye;
    const float yawError = engine::DeltaAngle(senses_.yaw, YawOf(to));
    const float pitchError = PitchOf(to) - senses_.pitch;
    Look(hands, yawError, pitchError);
    SetAxis(hands, kMoveX, "Joystick Move X", 0);
    SetAxis(hands, kMoveY, "Joystick Move Y", 0);
    // On target: a press and a release on alternate frames, each a shot.
    const bool onTarget = std::fabs(yawError) < tuning_.fireWithin && std::fabs(pitchError) < tuning_.fireWithin;
    triggerDown_ = onTarget && !triggerDown_ && senses_.magazine != 0;
    SetButton(hands, kFire, "Fire", triggerDown_);
    return;
  }
  triggerDown_ = false;
  SetButton(hands, kFire, "Fire", false);

  Stride stride;
  if (!senses_.hasObjective ||
      !walker_.Toward(world, engine::Time::time(), senses_.feet, senses_.yaw, senses_.objective, stride)) {
    LetGo(hands);
    return;
  }
  // Level eyes while walking.
  Look(hands, stride.yawError, -senses_.pitch);
  SetAxis(hands, kMoveX, "Joystick Move X", stride.moveX);
  SetAxis(hands, kMoveY, "Joystick Move Y", stride.moveY);
}

}  // namespace bot
