/*
 * Puts the player at a named child of this object and turns the view to match, and on request
 * reports the player's place and view to the trace at a steady interval. The two jobs share only
 * the player and camera references: StartAt acts at once when called, while TracePose just sets a
 * schedule that Update then follows.
 */
#include "player/course_start.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/rigidbody.h"
#include "player/camera_control.h"
#include "player/smooth_mouse_look.h"
#include "player/trace_kinds.h"

namespace game {

void CourseStart::Reflect(engine::TypeBuilder<CourseStart>& t) {
  t.field("player", &CourseStart::player)
      .field("cameraObj", &CourseStart::cameraObj)
      .message("StartAt", &CourseStart::StartAt)
      .message("TracePose", &CourseStart::TracePose);
}

void CourseStart::TracePose(float seconds) {
  poseEvery_ = seconds > 0 ? seconds : 0;
  // Due at once, so the first line comes with the next Update instead of one interval later.
  nextPose_ = engine::Time::unscaledTime();
}

void CourseStart::Update() {
  if (poseEvery_ <= 0 || engine::Time::unscaledTime() < nextPose_) return;
  EmitPose();
  // Counting from the due time rather than from now keeps the rate even: with 0.5 s between lines,
  // one due at 10.0 but written at 10.1 is followed by one due at 10.5.
  nextPose_ += poseEvery_;
  // A stall longer than the interval gives one line, not a burst.
  if (nextPose_ < engine::Time::unscaledTime()) nextPose_ = engine::Time::unscaledTime() + poseEvery_;
}

void CourseStart::EmitPose() {
  const engine::GameObject* p = player.get();
  const engine::GameObject* cam = cameraObj.get();
  if (!p || !cam) return;
  const engine::Vector3 at = p->transform().position();
  const engine::Vector3 view = cam->transform().eulerAngles();
  // Pitch from -180 to 180, up positive.
  const float pitch = -(view.x > 180 ? view.x - 360 : view.x);
  engine::trace::Emit(kinds::CoursePose,
                      {{"x", at.x}, {"y", at.y}, {"z", at.z}, {"yaw", view.y}, {"pitch", pitch}});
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
    // Without this a fall or run from the old place would carry on at the new one.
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
    // The look holds its own angles, so they are set to agree with the camera's transform: the
    // start point's yaw and a level pitch.
    look->rotationX = yaw;
    look->rotationY = 0;
    look->playerMovedTime = engine::Time::time();
  }
  if (auto* control = cam->GetComponentInChildren<CameraControl>()) control->movingTime = engine::Time::time();
}

}  // namespace game
