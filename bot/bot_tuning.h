#pragma once
// How the player bot plays: a plain record, the same for every level.

namespace bot {

struct BotTuning {
  // Walking: a path corner counts as reached this close (metres, level),
  // the last one this close; the way is looked up again this often
  // (seconds of game time).
  float cornerReach = 0.3f;
  float arriveWithin = 0.4f;
  float repathSeconds = 1.0f;
  // The body's width swept at this height to see whether a corner can be
  // cut (metres): a little under the player's capsule radius, so a wall
  // touched in passing does not count.
  float bodyRadius = 0.46f;
  float sweepHeight = 0.55f;
  // Stuck: less than this far in this long while walking (metres, seconds)
  // means a step aside, back and to one side, for this long.
  float stuckDistance = 0.3f;
  float stuckSeconds = 1.0f;
  float sideStepSeconds = 0.6f;
  // Turning: the share of the view's error the look input takes off each
  // frame, and the turn one unit of look input gives at first (degrees).
  float lookShare = 0.25f;
  float lookDegreesPerUnit = 4.0f;
  float maxLook = 12.0f;  // units per frame
  float lookDeadband = 0.05f;  // degrees: closer than this, the look rests
  // The stick pushes along the way while the view is this close to it
  // (degrees); further off, the view turns first.
  float walkWithin = 80.0f;
  // Fighting: hostiles are looked for this far, shot at within this many
  // degrees of the sights, aimed at this high above their feet.
  float sightRange = 70.0f;
  float fireWithin = 1.0f;
  float aimHeight = 1.25f;
  // What it must destroy is shot from where the view looks up at it at
  // most this steeply (degrees) and at least this far off (metres); with no
  // sight of it from there this long (seconds), from further round it.
  float maxShootPitch = 55.0f;
  float standoffMin = 3.0f;
  float blindSeconds = 2.0f;
  // Use: the eye within this reach of the object (metres; the player's use
  // ray reaches 2.1 m), the view within this of it (degrees), a tap at most
  // this often (seconds).
  float useReach = 1.8f;
  float useWithin = 4.0f;
  float useSeconds = 0.6f;
  // The one it brings along is waited for when further off than this (m).
  float waitFor = 6.0f;
  // Hurt: below this many hit points it makes for a health kit this close.
  float healBelow = 40.0f;
  float healRange = 40.0f;
  // Screen buttons are looked for this often (seconds, unscaled).
  float tapSeconds = 0.4f;
};

}  // namespace bot
