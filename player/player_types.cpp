#include "player/player_types.h"

#include "engine/core/type_registry.h"
#include "player/course_start.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"

namespace game {
// Component types of player/.
void RegisterPlayerTypes() {
  engine::TypeOf<FPSPlayer>();
  engine::TypeOf<InputControl>();
  engine::TypeOf<FPSRigidBodyWalker>();
  engine::TypeOf<Footsteps>();
  engine::TypeOf<CourseStart>();
}
}  // namespace game
