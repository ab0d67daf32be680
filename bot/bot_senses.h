#pragma once
// What the player bot may know of the world, as a test's bot would: the
// current objective's place, the hostiles its eye can see, its own hit
// points and the ammunition the HUD shows, the screen buttons a level shows.
// Nothing here changes the world.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/widgets/touch_hits.h"

namespace engine {
class World;
class Canvas;
class Text;
}  // namespace engine

namespace bot {

struct Senses {
  bool inPlay = false;  // a player body under control and time running
  engine::Vector3 feet{0, 0, 0};
  engine::Vector3 eye{0, 0, 0};
  float yaw = 0, pitch = 0;  // the view's, degrees (yaw clockwise from +z seen from above, pitch up)
  float hitPoints = 0;
  int magazine = -1, reserve = -1;  // as the HUD shows them; -1 unknown
  bool hasObjective = false;
  engine::Vector3 objective{0, 0, 0};
  bool hasHostile = false;
  engine::Vector3 hostile{0, 0, 0};  // the point to aim at
  float hostileDistance = 0;
};

class Eyes {
 public:
  // Fills `out` from the world as it stands.
  void Look(engine::World& world, float sightRange, float aimHeight, Senses& out);
  // A screen button a level shows for the player to acknowledge ("Got it"),
  // topmost where it is: its centre in canvas units. False when none shows.
  bool ButtonToTap(engine::World& world, engine::Vector2 screen, engine::Vector2& canvasPoint);

 private:
  void ReadAmmo(engine::GameObject& player, Senses& out);
  engine::Ref<engine::Text> ammoText_;
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::TouchHit> hits_;
  std::vector<engine::Text*> texts_;
};

}  // namespace bot
