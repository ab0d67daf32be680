#pragma once
// Start points of a practice course: "StartAt NAME" puts the player's body
// at the child NAME of this object, facing the way it faces, at rest, so a
// run script (or a person at the console) can try each part of the course.
// "TracePose SECONDS" writes the body's place and the view's turn to the run
// trace (`course_pose`) every SECONDS of unscaled time, so a run driven from
// outside (a window fed real device events) can read where its input led.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class CourseStart : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CourseStart";
  static void Reflect(engine::TypeBuilder<CourseStart>& t);

  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> cameraObj;

  void StartAt(const std::string& name);
  // Every `seconds` of unscaled time from now; 0 or less stops.
  void TracePose(float seconds);

  void Update() override;

 private:
  void EmitPose();
  double poseEvery_ = 0;
  double nextPose_ = 0;
};

}  // namespace game
