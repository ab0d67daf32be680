#include "player/player_types.h"

#include "engine/core/type_registry.h"
#include "player/cam_and_weap_anims.h"
#include "player/camera_control.h"
#include "player/course_start.h"
#include "player/damage_lab.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/lean_collider_damage.h"
#include "player/level_load_fade.h"
#include "player/pain_fade.h"
#include "player/smooth_mouse_look.h"

namespace game {
// Component types of player/.
void RegisterPlayerTypes() {
  engine::TypeOf<FPSPlayer>();
  engine::TypeOf<InputControl>();
  engine::TypeOf<FPSRigidBodyWalker>();
  engine::TypeOf<Footsteps>();
  engine::TypeOf<CourseStart>();
  engine::TypeOf<SmoothMouseLook>();
  engine::TypeOf<CamAndWeapAnims>();
  engine::TypeOf<CameraControl>();
  engine::TypeOf<PainFade>();
  engine::TypeOf<LevelLoadFade>();
  engine::TypeOf<LeanColliderDamage>();
  engine::TypeOf<LabPad>();
  engine::TypeOf<LabItem>();
}
}  // namespace game
