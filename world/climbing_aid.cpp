/*
 * Works out which player a ladder or ledge acts on. WalkerFor stores that player in playerObj as
 * it answers, and PlayerBody reads it later, so a pull given in a later physics step reaches the
 * player last found.
 */
#include "world/climbing_aid.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "player/fps_rigid_body_walker.h"
#include "player/main_player.h"
#include "player/trace_kinds.h"

namespace game {

void ClimbingAid::Start() {
  if (!playerObj) playerObj = FindMainPlayer(world());
}

FPSRigidBodyWalker* ClimbingAid::WalkerFor(const engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return nullptr;
  // The tagged collider may sit on a child object, so the walker is looked for on the rigidbody's
  // object when there is one.
  engine::Rigidbody* own = other.attachedRigidbody();
  engine::GameObject& owner = own ? own->gameObject() : other.gameObject();
  if (owner.GetComponent<FPSRigidBodyWalker>())
    playerObj = &owner;
  else if (!playerObj)
    playerObj = FindMainPlayer(world());  // placed after this volume started
  // Null when no player or walker is found; the callers then leave everything unchanged.
  engine::GameObject* player = playerObj.get();
  return player ? player->GetComponent<FPSRigidBodyWalker>() : nullptr;
}

engine::Rigidbody* ClimbingAid::PlayerBody() const {
  engine::GameObject* player = playerObj.get();
  return player ? player->GetComponent<engine::Rigidbody>() : nullptr;
}

void ClimbingAid::TraceClimb(bool active, bool edge) const {
  if (engine::trace::On())
    engine::trace::Emit(kinds::Climb, {{"active", active}, {"ladder", gameObject().name}, {"edge", edge}});
}

}  // namespace game
