#pragma once
// A stand-in enemy for gameplay scenes until the real NPCs come: it counts
// its own death in GameManager the way a killed enemy will. "Die" counts a
// kill, "DieByHeadshot" a kill and a head shot; either deactivates the
// dummy, and a dummy counts once.
#include "engine/core/component.h"

namespace game {

class TargetDummy : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TargetDummy";
  static void Reflect(engine::TypeBuilder<TargetDummy>& t);

  void Die();
  void DieByHeadshot();
  bool dead() const { return dead_; }

 private:
  void Kill(bool headshot);
  bool dead_ = false;
};

}  // namespace game
