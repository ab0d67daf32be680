#pragma once
// The player bot: plays a level the way a person does, through the input
// kit's names only (the move stick, the look, fire, reload, use) and taps on
// the buttons the screen shows. Each frame, before the frame's input is
// read, it looks at the world (bot_senses.h) and moves its hands: it
// acknowledges what the level shows, fights the nearest hostile it sees
// (falling back to a health kit when hurt), reloads an empty magazine, and
// otherwise does what the current objective asks: walks the navigation
// mesh's way into its place, shoots what it must destroy from where it can
// see it, gives the use tap to what it must use, leads the one it must bring
// along, or hunts the hostiles it must clear. The view turns with the look
// input, closed loop.
#include "bot/bot_controls.h"
#include "bot/bot_senses.h"
#include "bot/bot_tuning.h"
#include "bot/bot_walk.h"
#include "bot/play_report.h"

namespace engine {
class World;
}

namespace bot {

class PlayerBot {
 public:
  explicit PlayerBot(BotTuning tuning = {}) : tuning_(tuning), walker_(tuning_) {}
  // Called once a frame, before the frame reads input.
  void Think(engine::World& world, BotControls& hands);
  // What its play came to so far.
  const PlayReport& report() const { return report_; }

 private:
  // Holds an axis or button at a value; only changes reach the hands.
  void SetAxis(BotControls& hands, int slot, const char* name, float value);
  void SetButton(BotControls& hands, int slot, const char* name, bool down);
  void Look(BotControls& hands, float yawError, float pitchError);
  void Stand(BotControls& hands);
  void LetGo(BotControls& hands);
  // The view onto `point`; true once it is within `within` degrees.
  bool AimAt(BotControls& hands, const engine::Vector3& point, float within);
  // Aims at `point` and fires whenever on it.
  void Shoot(BotControls& hands, const engine::Vector3& point);
  // Leads and shoots the hostile in sight.
  void Fight(BotControls& hands);
  // Aims at `point` and gives it the use tap once on it.
  void Use(BotControls& hands, const engine::Vector3& point);
  // Walks towards `goal`; false once there.
  bool WalkTo(engine::World& world, BotControls& hands, const engine::Vector3& goal);
  // Where to stand to shoot the objective's mark: off it towards the bot,
  // far enough for the view to reach up to it.
  engine::Vector3 Standoff() const;
  void DoTask(engine::World& world, BotControls& hands);
  // Hurt: to the nearest kit within `reach` of `near`; true while that
  // holds the bot.
  bool ToKit(engine::World& world, BotControls& hands, double now, const engine::Vector3& near, float reach);
  // A place to hold until its trigger comes on: there, crouched, fighting
  // from it.
  void Hold(engine::World& world, BotControls& hands);
  // Hurt and under fire: into cover, and out again after a quiet spell;
  // true while it holds the bot.
  bool TakeCover(engine::World& world, BotControls& hands, double now);

  BotTuning tuning_;
  Eyes eyes_;
  Senses senses_;
  Walker walker_;
  PlayReport report_;
  double lastTap_ = -1e9;
  double lastUse_ = -1e9;
  double lastCrouch_ = -1e9;
  double blindSince_ = -1;  // standing at a standoff without sight of the mark since
  float standoffTurn_ = 0;  // degrees the standoff is turned round the mark
  bool triggerDown_ = false;
  // A health kit the way ends short of: since when the bot stands there, and
  // the one it gave up.
  double byKitSince_ = -1;
  engine::Vector3 kitAt_{1e9f, 0, 1e9f};  // the kit it makes for, since when
  double kitSince_ = -1;
  // Cover: its hit points a frame ago, when they last fell, where it hides.
  float lastHitPoints_ = 1e9f;
  double lastHitAt_ = -1e9;
  bool inCover_ = false;
  engine::Vector3 threat_{0, 0, 0};  // the hostile last seen, and when
  double threatAt_ = -1e9;
  engine::Vector3 coverSpot_{0, 0, 0};
  engine::Vector3 outOfReach_{1e9f, 0, 1e9f};
  double onTargetSince_ = -1;  // the sights on the mark without a break since
  engine::Vector3 aimedAt_{0, 0, 0};
  // The hostile last seen, to lead it by its pace.
  engine::Vector3 lastHostile_{0, 0, 0};
  double lastHostileAt_ = -1;
  engine::Vector3 hostilePace_{0, 0, 0};
  // Last values handed over: move x, move y, look x, look y; fire, reload, use, crouch.
  float axes_[4] = {0, 0, 0, 0};
  bool buttons_[4] = {false, false, false, false};
};

}  // namespace bot
