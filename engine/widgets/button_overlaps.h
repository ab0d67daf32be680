#pragma once
// A scene check: interactable buttons of one canvas that would cover each
// other if both were shown. Whether a button shows is the game's to decide
// at run time, so every button counts, active or not, except where a panel
// that takes touches (a raycast-target image on an object above the later
// button only) covers the whole overlap: that is a dialogue over the screen,
// shown instead of what lies under it; and where the two branch apart at
// objects that are both hidden in the scene file or both carry a canvas
// group (faded in and out as a whole), which the game shows one at a time.
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class World;

struct ButtonOverlap {
  std::string under, over;  // object paths; `over` is drawn later (on top)
};

// At a screen of `screen` pixels (the canvases' reference size is the one
// the scenes are laid out for).
std::vector<ButtonOverlap> FindButtonOverlaps(const World& world, Vector2 screen);

}  // namespace engine
