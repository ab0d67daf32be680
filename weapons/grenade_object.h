#pragma once
// The fuse of a thrown grenade. `fuseTimeAmt` after it was enabled (taken
// from the pool and thrown) it goes off, once: it sets off the explosive the
// grenade carries ("Detonate"), which blasts and later returns the grenade to
// the pool. A grenade without one just goes back to the pool.
#include "engine/core/component.h"

namespace game {

class GrenadeObject : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GrenadeObject";
  static void Reflect(engine::TypeBuilder<GrenadeObject>& t);

  float fuseTimeAmt = 3;  // set by the thrower
  double startTime = 0;

  bool exploded() const { return exploded_; }
  // Called by the thrower once it is out of the hand: its fuse from now.
  void Thrown(float fuse);
  // Sets the fuse off now (a second call does nothing).
  void Detonate();

  void OnEnable() override;
  void Update() override;

 private:
  bool exploded_ = false;
};

}  // namespace game
