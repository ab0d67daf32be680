#include "bot/player_bot.h"

#include <cmath>

#include "bot/view_angles.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/services/application.h"

namespace bot {

using engine::Vector3;

namespace {
enum AxisSlot { kMoveX, kMoveY, kLookX, kLookY };
enum ButtonSlot { kFire, kReload, kUse };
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

void PlayerBot::Stand(BotControls& hands) {
  SetAxis(hands, kMoveX, "Joystick Move X", 0);
  SetAxis(hands, kMoveY, "Joystick Move Y", 0);
}

void PlayerBot::LetGo(BotControls& hands) {
  Stand(hands);
  SetAxis(hands, kLookX, "Mouse X", 0);
  SetAxis(hands, kLookY, "Mouse Y", 0);
  SetButton(hands, kFire, "Fire", false);
  SetButton(hands, kReload, "Reload", false);
  SetButton(hands, kUse, "Use", false);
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

bool PlayerBot::AimAt(BotControls& hands, const Vector3& point, float within) {
  const Vector3 to = point - senses_.eye;
  const float yawError = engine::DeltaAngle(senses_.yaw, YawOf(to));
  const float pitchError = PitchOf(to) - senses_.pitch;
  Look(hands, yawError, pitchError);
  return std::fabs(yawError) < within && std::fabs(pitchError) < within;
}

void PlayerBot::Shoot(BotControls& hands, const Vector3& point) {
  walker_.Pause();
  Stand(hands);
  SetButton(hands, kUse, "Use", false);
  // On target: a press and a release on alternate frames, each a shot.
  const bool onTarget = AimAt(hands, point, tuning_.fireWithin);
  triggerDown_ = onTarget && !triggerDown_ && senses_.magazine != 0;
  SetButton(hands, kFire, "Fire", triggerDown_);
}

void PlayerBot::Use(BotControls& hands, const Vector3& point) {
  walker_.Pause();
  Stand(hands);
  const double now = engine::Time::time();
  // A tap: down for one frame, then up, and not again for a while.
  const bool down = AimAt(hands, point, tuning_.useWithin) && !buttons_[kUse] && now - lastUse_ >= tuning_.useSeconds;
  if (down) lastUse_ = now;
  SetButton(hands, kUse, "Use", down);
}

bool PlayerBot::WalkTo(engine::World& world, BotControls& hands, const Vector3& goal) {
  SetButton(hands, kUse, "Use", false);
  Stride stride;
  if (!walker_.Toward(world, engine::Time::time(), senses_.feet, senses_.yaw, goal, stride)) {
    Stand(hands);
    return false;
  }
  // Level eyes while walking.
  Look(hands, stride.yawError, -senses_.pitch);
  SetAxis(hands, kMoveX, "Joystick Move X", stride.moveX);
  SetAxis(hands, kMoveY, "Joystick Move Y", stride.moveY);
  return true;
}

Vector3 PlayerBot::Standoff() const {
  const Vector3& mark = senses_.mark;
  const float rise = std::max(0.0f, mark.y - senses_.eye.y);
  const float away = std::max(tuning_.standoffMin, rise / std::tan(tuning_.maxShootPitch / kRad2Deg) + 0.5f);
  Vector3 from = senses_.feet - mark;
  from.y = 0;
  const float length = glm::length(from);
  from = length > 0.01f ? from / length : Vector3(0, 0, -1);
  const float turn = standoffTurn_ / kRad2Deg;
  const Vector3 dir(from.x * std::cos(turn) + from.z * std::sin(turn), 0, -from.x * std::sin(turn) + from.z * std::cos(turn));
  return Vector3(mark.x, senses_.objective.y, mark.z) + dir * away;
}

void PlayerBot::DoTask(engine::World& world, BotControls& hands) {
  const double now = engine::Time::time();
  switch (senses_.task) {
    case Task::None:
      LetGo(hands);
      return;
    case Task::Reach:
    case Task::Clear:
      if (!WalkTo(world, hands, senses_.objective)) LetGo(hands);
      return;
    case Task::Destroy: {
      const Vector3 to = senses_.mark - senses_.eye;
      if (senses_.markInSight && PitchOf(to) <= tuning_.maxShootPitch && glm::length(to) <= tuning_.sightRange) {
        blindSince_ = -1;
        Shoot(hands, senses_.mark);
        return;
      }
      if (WalkTo(world, hands, Standoff())) {
        blindSince_ = -1;
        return;
      }
      // At the standoff and still no sight of it: try another side.
      if (blindSince_ < 0) blindSince_ = now;
      if (now - blindSince_ > tuning_.blindSeconds) {
        standoffTurn_ += 60;
        blindSince_ = -1;
      }
      LetGo(hands);
      return;
    }
    case Task::Use:
      if (glm::length(senses_.mark - senses_.eye) <= tuning_.useReach && senses_.markInSight) {
        Use(hands, senses_.mark);
        return;
      }
      if (!WalkTo(world, hands, senses_.objective)) Use(hands, senses_.mark);
      return;
    case Task::Escort:
      if (!senses_.escortFollows) {
        // Ask the one to bring to follow.
        if (LevelDistance(senses_.escort, senses_.feet) <= tuning_.useReach) {
          Use(hands, senses_.mark);
        } else {
          WalkTo(world, hands, senses_.escort);
        }
        return;
      }
      if (LevelDistance(senses_.escort, senses_.feet) > tuning_.waitFor) {
        // Wait for it, looking at it.
        walker_.Pause();
        Stand(hands);
        AimAt(hands, senses_.mark, 180);
        return;
      }
      if (!WalkTo(world, hands, senses_.objective)) LetGo(hands);
      return;
  }
}

void PlayerBot::Think(engine::World& world, BotControls& hands) {
  eyes_.Look(world, tuning_.sightRange, tuning_.aimHeight, senses_);
  const double now = engine::Time::unscaledTime();
  report_.Watch(world, senses_, now);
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

  // Hurt, with a health kit not far off: that first, whatever is in sight.
  const bool hurt = senses_.hitPoints < tuning_.healBelow;
  if (hurt && senses_.hasHealth && LevelDistance(senses_.health, senses_.feet) < tuning_.healRange) {
    triggerDown_ = false;
    SetButton(hands, kFire, "Fire", false);
    if (WalkTo(world, hands, senses_.health)) return;
  }
  if (senses_.hasHostile) {
    Shoot(hands, senses_.hostile);
    return;
  }
  triggerDown_ = false;
  SetButton(hands, kFire, "Fire", false);
  DoTask(world, hands);
}

}  // namespace bot
