#pragma once
// What the player's use ray asks of the characters it meets. The NPCs and
// their registry live in a folder above this one, so `AI` derives from
// `NpcLink` and `NPCRegistry` (on the "NPC Manager" object) from
// `SquadLink`; the player finds them by cross-cast on the hit object or its
// parents, and on the object by name.
#include "engine/math/types.h"

namespace game {

class NpcLink {
 public:
  // An enabled ally (faction 1) that follows or stays when used.
  virtual bool answersUse() const = 0;
  // Alive, with the player behind it: a melee weapon can stab it in the back.
  virtual bool backstabbable() const = 0;
  // The use order: follow or stay.
  virtual void CommandNPC() = 0;

 protected:
  ~NpcLink() = default;
};

class SquadLink {
 public:
  // Sends every following ally to `position`.
  virtual void MoveFolowingNpcs(const engine::Vector3& position) = 0;

 protected:
  ~SquadLink() = default;
};

}  // namespace game
