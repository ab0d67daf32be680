#pragma once
// A door whose animator (disabled in the scene) is switched on 7 s after the
// scene starts.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class BackDoor : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BackDoor";
  static void Reflect(engine::TypeBuilder<BackDoor>& t);

  void Start() override;

 private:
  engine::Routine OpenLater();
};

}  // namespace game
