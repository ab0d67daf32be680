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
  float aimHeight = 1.1f;   // the body's middle: a near miss still hits
  // A shot waits until the sights have stayed on the mark this long
  // (seconds of game time), so the view has settled; a moving hostile is
  // led by its pace over this long.
  float settleSeconds = 0.12f;
  float leadSeconds = 0.15f;
  // Further off than this (metres) a hostile is not shot at: the pistol's
  // spread wastes the magazine beyond it.
  float fireRange = 30.0f;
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
  // Hurt: below this many hit points it makes for a health kit this close
  // (further back, the walk there under fire costs more than the kit gives).
  float healBelow = 40.0f;
  float healRange = 15.0f;
  // At the way's end with the kit still lying there this long (seconds): it
  // is out of reach, and left.
  float kitSeconds = 1.5f;
  // On the way to one this long (seconds) without taking it: no way there.
  float kitWalkSeconds = 12.0f;
  // Cover: below this many hit points and hit within this long (seconds)
  // with a hostile seen within threatSeconds, it hides within this reach (metres) from his eye
  // (this far over the point it aims at); it comes out after this long
  // without a hit.
  float coverBelow = 60.0f;
  float underFireSeconds = 0.5f;
  float coverReach = 6.0f;
  float threatEyeRise = 0.6f;
  float threatSeconds = 3.0f;
  float coverQuietSeconds = 2.5f;
  // A place to hold: within this of it (metres, level) it fights from
  // there and takes no cover; in a lull below this many hit points it
  // fetches a kit lying within this of the place (metres), then goes back.
  float holdRadius = 3.0f;
  float holdHealBelow = 60.0f;
  float holdKitReach = 9.0f;
  // Holding, it lets one come closer than this (metres) before it fires
  // (over the brow rather than at the foot of the slope) unless it is under
  // fire, and tops up a
  // magazine down to this many rounds in a lull.
  float holdFireRange = 15.0f;
  int holdTopUpAt = 6;
  // Screen buttons are looked for this often (seconds, unscaled).
  float tapSeconds = 0.4f;
};

}  // namespace bot
