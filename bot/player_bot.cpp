#include "bot/player_bot.h"

#include <cmath>

#include "bot/bot_cover.h"
#include "bot/trace_kinds.h"
#include "bot/view_angles.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/services/application.h"

namespace bot {

using engine::Vector3;

namespace {
enum AxisSlot { kMoveX, kMoveY, kLookX, kLookY };
enum ButtonSlot { kFire, kReload, kUse, kCrouch };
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
  SetButton(hands, kCrouch, "Crouch", false);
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
  const double now = engine::Time::time();
  // Another mark: the sights settle on it afresh.
  const bool same = glm::length(point - aimedAt_) < 1.0f;
  aimedAt_ = point;
  if (!AimAt(hands, point, tuning_.fireWithin) || !same) {
    onTargetSince_ = -1;
  } else if (onTargetSince_ < 0) {
    onTargetSince_ = now;
  }
  const bool settled = onTargetSince_ >= 0 && now - onTargetSince_ >= tuning_.settleSeconds;
  triggerDown_ = settled && !triggerDown_ && senses_.magazine != 0;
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
    case Task::Hold:  // held in Hold()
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

void PlayerBot::Fight(BotControls& hands) {
  const double now = engine::Time::time();
  const Vector3& at = senses_.hostile;
  // Its pace from where it was a moment ago; a jump (another hostile) starts afresh.
  if (lastHostileAt_ >= 0 && now > lastHostileAt_ && glm::length(at - lastHostile_) < 1.0f) {
    const float dt = static_cast<float>(now - lastHostileAt_);
    hostilePace_ = hostilePace_ * 0.8f + (at - lastHostile_) / dt * 0.2f;
  } else {
    hostilePace_ = Vector3(0, 0, 0);
  }
  lastHostile_ = at;
  lastHostileAt_ = now;
  Shoot(hands, at + hostilePace_ * tuning_.leadSeconds);
}

bool PlayerBot::TakeCover(engine::World& world, BotControls& hands, double now) {
  if (!inCover_) {
    // Hurt and hit a moment ago by one it saw lately: into cover from him.
    if (senses_.hasHostile) {
      threat_ = senses_.hostile;
      threatAt_ = now;
    }
    if (now - lastHitAt_ >= tuning_.underFireSeconds || senses_.hitPoints >= tuning_.coverBelow ||
        now - threatAt_ > tuning_.threatSeconds)
      return false;
    const Vector3 threat = threat_ + Vector3(0, tuning_.threatEyeRise, 0);
    if (!FindCover(world, senses_.feet, threat, tuning_.coverReach, coverSpot_)) return false;
    inCover_ = true;
    engine::trace::Emit(kinds::BotCover, {{"op", "take"}, {"hit_points", senses_.hitPoints}, {"distance", LevelDistance(coverSpot_, senses_.feet)}});
  } else if (now - lastHitAt_ >= tuning_.coverQuietSeconds) {
    // Only a quiet spell brings it out, not a hostile going out of sight
    // and back: the stance holds.
    inCover_ = false;
    engine::trace::Emit(kinds::BotCover, {{"op", "leave"}, {"hit_points", senses_.hitPoints}, {"distance", LevelDistance(coverSpot_, senses_.feet)}});
    return false;
  }
  triggerDown_ = false;
  SetButton(hands, kFire, "Fire", false);
  if (WalkTo(world, hands, coverSpot_)) return true;
  // There: one still in sight is fought from cover.
  if (senses_.hasHostile && senses_.hostileDistance <= tuning_.fireRange) {
    Fight(hands);
    return true;
  }
  Stand(hands);
  Look(hands, 0, 0);
  return true;
}

bool PlayerBot::ToKit(engine::World& world, BotControls& hands, double now, const Vector3& near, float reach) {
  const bool given = LevelDistance(senses_.health, outOfReach_) < 0.1f;
  if (!senses_.hasHealth || given || LevelDistance(senses_.health, near) >= reach) return false;
  triggerDown_ = false;
  SetButton(hands, kFire, "Fire", false);
  // Another kit than last frame's: its walk starts now.
  if (LevelDistance(senses_.health, kitAt_) > 0.1f) {
    kitAt_ = senses_.health;
    kitSince_ = now;
  }
  if (now - kitSince_ > tuning_.kitWalkSeconds) {
    // So long on the way without reaching it: no way there after all.
    outOfReach_ = senses_.health;
    return false;
  }
  if (WalkTo(world, hands, senses_.health)) {
    byKitSince_ = -1;
    return true;
  }
  // The way's end and the kit not taken (on a shelf past a crate): not
  // for long, then it is left where it lies.
  if (byKitSince_ < 0) byKitSince_ = now;
  if (now - byKitSince_ > tuning_.kitSeconds) {
    outOfReach_ = senses_.health;
    byKitSince_ = -1;
  }
  // By it: anything in sight is fought from here rather than left for the way on.
  if (!senses_.hasHostile) return false;
  Fight(hands);
  return true;
}

void PlayerBot::Hold(engine::World& world, BotControls& hands) {
  const double now = engine::Time::time();
  // Onto the place first; there it fights what shows and otherwise stays,
  // the view level. Cover would take it off the place; in a lull, hurt, it
  // fetches a kit from within what it holds and comes back.
  const bool there = LevelDistance(senses_.objective, senses_.feet) < tuning_.holdRadius;
  // Fire is held for one close in, or for one further off (within the
  // pistol's reach) while it is under fire.
  const bool shotAt = now - lastHitAt_ < tuning_.threatSeconds;
  const bool fight = there && senses_.hasHostile &&
                     senses_.hostileDistance <= (shotAt ? tuning_.fireRange : tuning_.holdFireRange);
  const bool fetch = !fight && !senses_.hasHostile && senses_.hitPoints < tuning_.holdHealBelow &&
                     ToKit(world, hands, now, senses_.objective, tuning_.holdKitReach);
  // Down behind what shelters the place, up to fetch (crouch is a toggle:
  // one press).
  const bool press = senses_.crouched == fetch && !buttons_[kCrouch] && now - lastCrouch_ >= tuning_.useSeconds;
  if (press) lastCrouch_ = now;
  SetButton(hands, kCrouch, "Crouch", press);
  if (fetch) return;
  if (fight) {
    Fight(hands);
    return;
  }
  lastHostileAt_ = -1;
  triggerDown_ = false;
  SetButton(hands, kFire, "Fire", false);
  if (WalkTo(world, hands, senses_.objective)) return;
  Look(hands, 0, -senses_.pitch);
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
  // Holding a place, a lull tops up a magazine half spent: the next rush
  // comes all at once.
  const bool lull = senses_.task == Task::Hold && !senses_.hasHostile && senses_.magazine <= tuning_.holdTopUpAt;
  const bool reload = (senses_.magazine == 0 || lull) && senses_.reserve > 0 && !buttons_[kReload];
  SetButton(hands, kReload, "Reload", reload);

  // Hit points falling: under fire.
  const double gameNow = engine::Time::time();
  if (senses_.hitPoints < lastHitPoints_) lastHitAt_ = gameNow;
  lastHitPoints_ = senses_.hitPoints;
  if (senses_.task == Task::Hold) {
    Hold(world, hands);
    return;
  }
  if (TakeCover(world, hands, gameNow)) return;

  // Hurt, with a health kit not far off: that first, whatever is in sight.
  if (senses_.hitPoints < tuning_.healBelow && ToKit(world, hands, gameNow, senses_.feet, tuning_.healRange)) return;
  // One far off is left to the objective's way (a hunt closes on it): the
  // pistol's spread would only waste the magazine.
  if (senses_.hasHostile && senses_.hostileDistance <= tuning_.fireRange) {
    Fight(hands);
    return;
  }
  lastHostileAt_ = -1;
  triggerDown_ = false;
  SetButton(hands, kFire, "Fire", false);
  DoTask(world, hands);
}

}  // namespace bot
