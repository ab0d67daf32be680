#pragma once
// What the player bot may know of the world, as a test's bot would: the
// current objective and what it asks (a place to reach, an object to
// destroy or use, someone to bring along, hostiles to clear), the hostiles
// its eye can see, the health kits lying about, its own hit points and the
// ammunition the HUD shows, the screen buttons a level shows. Nothing here
// changes the world.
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

namespace game {
class AI;
class HealthPickup;
}  // namespace game

namespace bot {

// What the current objective asks of the player.
enum class Task {
  None,
  Reach,    // walk into its place
  Destroy,  // break or kill what it watches (`mark`)
  Use,      // the use tap on it (`mark`)
  Escort,   // bring `escort` (the one its trigger waits for) into its place
  Clear,    // the hostiles of its group (`mark`: the nearest one left)
  Hold,     // stay at its place until its trigger, off for now, comes on there
};

struct Senses {
  bool inPlay = false;  // a player body under control (no drop or cut-scene holding it) and time running
  engine::Vector3 feet{0, 0, 0};
  engine::Vector3 eye{0, 0, 0};
  bool crouched = false;
  float yaw = 0, pitch = 0;  // the view's, degrees (yaw clockwise from +z seen from above, pitch up)
  float hitPoints = 0, maxHitPoints = 100;
  int magazine = -1, reserve = -1;  // as the HUD shows them; -1 unknown
  Task task = Task::None;
  engine::Vector3 objective{0, 0, 0};  // where the objective is
  engine::Vector3 mark{0, 0, 0};       // the point of its object to shoot at or use
  bool markInSight = false;
  bool hasEscort = false;
  engine::Vector3 escort{0, 0, 0};     // the escorted one's feet
  bool escortFollows = false;          // it follows the player now
  bool hasHostile = false;
  engine::Vector3 hostile{0, 0, 0};  // the point to aim at
  float hostileDistance = 0;
  bool hasHealth = false;
  engine::Vector3 health{0, 0, 0};  // the nearest health kit left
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
  void ReadObjective(engine::World& world, engine::GameObject& target, float aimHeight, Senses& out);
  bool InSight(const engine::Vector3& eye, const engine::Vector3& point, const engine::GameObject& of) const;
  engine::Ref<engine::Text> ammoText_;
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::TouchHit> hits_;
  std::vector<engine::Text*> texts_;
  std::vector<game::AI*> group_;
  std::vector<game::HealthPickup*> kits_;
};

}  // namespace bot
