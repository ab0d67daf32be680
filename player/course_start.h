#pragma once
// Start points of a practice course: "StartAt NAME" puts the player's body
// at the child NAME of this object, facing the way it faces, at rest, so a
// run script (or a person at the console) can try each part of the course.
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
};

}  // namespace game
