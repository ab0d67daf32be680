#include "player/course_start.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"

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
  if (engine::GameObject* cam = cameraObj.get()) cam->transform().SetEulerAngles({0, at->eulerAngles().y, 0});
}

}  // namespace game
