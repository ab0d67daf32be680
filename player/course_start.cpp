#include "player/course_start.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "player/camera_control.h"
#include "player/smooth_mouse_look.h"

namespace game {

void CourseStart::Reflect(engine::TypeBuilder<CourseStart>& t) {
  t.field("player", &CourseStart::player)
      .field("cameraObj", &CourseStart::cameraObj)
      .message("StartAt", &CourseStart::StartAt);
}

void CourseStart::StartAt(const std::string& name) {
  engine::Transform* at = transform().Find(name);
  engine::GameObject* p = player.get();
  if (!at || !p) {
    engine::Log::Warning("CourseStart: no start point \"" + name + "\" or no player");
    return;
  }
  if (auto* body = p->GetComponent<engine::Rigidbody>()) {
    body->SetPosition(at->position());
    body->SetVelocity({0, 0, 0});
  } else {
    p->transform().SetPosition(at->position());
  }
  engine::GameObject* cam = cameraObj.get();
  if (!cam) return;
  const float yaw = at->eulerAngles().y;
  cam->transform().SetEulerAngles({0, yaw, 0});
  // The view snaps to the new place instead of sweeping there.
  if (auto* look = cam->GetComponent<SmoothMouseLook>()) {
    look->rotationX = yaw;
    look->rotationY = 0;
    look->playerMovedTime = engine::Time::time();
  }
  if (auto* control = cam->GetComponentInChildren<CameraControl>()) control->movingTime = engine::Time::time();
}

}  // namespace game
