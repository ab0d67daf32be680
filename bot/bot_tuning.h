#pragma once
// How the player bot plays: a plain record, the same for every level.

namespace bot {

struct BotTuning {
  // Walking: a path corner counts as reached this close (metres, level).
  float cornerReach = 0.8f;
  // The way is looked up again this often (seconds of game time).
  float repathSeconds = 1.0f;
  // Turning: the share of the view's error the look input takes off each
  // frame, and the turn one unit of look input gives at first (degrees).
  float lookShare = 0.25f;
  float lookDegreesPerUnit = 4.0f;
  float maxLook = 12.0f;  // units per frame
  // Walking starts once the view is this close to the way (degrees).
  float walkWithin = 35.0f;
  // Fighting: hostiles are looked for this far, shot at within this many
  // degrees of the sights, aimed at this high above their feet.
  float sightRange = 70.0f;
  float fireWithin = 1.0f;
  float aimHeight = 1.25f;
  // Screen buttons are looked for this often (seconds, unscaled).
  float tapSeconds = 0.4f;
};

}  // namespace bot
