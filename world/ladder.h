#pragma once
// A ladder: a trigger volume along it. While the player's collider stays in
// the volume the walker climbs (gravity off; up and down by the look while
// moving, by jump and crouch held otherwise); leaving it ends the climb with
// a short landing, so a jump held on the ladder does not fire on the ground.
#include "world/climbing_aid.h"

namespace game {

class Ladder : public ClimbingAid {
 public:
  static constexpr const char* kTypeName = "Ladder";
  static void Reflect(engine::TypeBuilder<Ladder>& t);

  bool playClimbingAudio = true;  // the walker's climbing steps sound on this ladder

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Hold(const engine::Collider& other);
};

}  // namespace game
