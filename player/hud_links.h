#pragma once
// The status texts of the HUD as the player and its weapons write them. The
// HUD folder sits above this one, so its text components derive from these
// bases; a writer sets the public values and the text redraws itself when
// they change. The player finds them on its text objects
// (`healthText->gameObject().GetComponent<HealthTextLink>()`), the weapon
// in hand through the player's `ammoText1` and `ammoText2`.
#include "engine/core/component.h"

namespace game {

class AmmoTextLink : public engine::Component {
 public:
  int ammoGui = 0;        // rounds in the magazine
  int ammoGui2 = 0;       // rounds in reserve
  bool showMags = true;   // show both numbers (the gun in hand reloads)
};

class HealthTextLink : public engine::Component {
 public:
  float healthGui = 0;
};

class HungerTextLink : public engine::Component {
 public:
  float hungerGui = 0;
};

class ThirstTextLink : public engine::Component {
 public:
  float thirstGui = 0;
};

}  // namespace game
