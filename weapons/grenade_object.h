#pragma once
// The fuse of a thrown grenade. `fuseTimeAmt` after it was enabled (taken
// from the pool and thrown) it detonates, once: through its own explosive
// when it carries one (a damage receiver with the explosive role), else as
// a plain blast: the explosion particles, a sound, and damage and a push
// falling off over `blastRadius`, dealt through the damage receivers of what
// it reaches. Then it goes back to the pool.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {
class Collider;
struct AudioClip;
}  // namespace engine

namespace game {

class DamageReceiver;

class GrenadeObject : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GrenadeObject";
  static void Reflect(engine::TypeBuilder<GrenadeObject>& t);

  float fuseTimeAmt = 3;  // set by the thrower
  double startTime = 0;
  // The plain blast.
  float blastRadius = 6;
  float blastDamage = 150;  // at the centre
  float blastForce = 12;    // impulse at the centre
  int blastMask = -1;
  std::shared_ptr<const engine::AudioClip> explosionSound;

  bool exploded() const { return exploded_; }
  // Called by the thrower once it is out of the hand: its fuse from now.
  void Thrown(float fuse);
  // Sets the fuse off now (a second call does nothing).
  void Detonate();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Blast(const engine::Vector3& at);
  std::vector<engine::Collider*> hits_;
  std::vector<DamageReceiver*> reached_;  // by this blast, each once
  bool exploded_ = false;
};

}  // namespace game
