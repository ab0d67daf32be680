#pragma once
// Takes a dead body out of the level once it has lain `bodyStayTime`
// seconds: on the dead replacement, or on a ragdolled NPC (disabled until
// the death enables it). A weapon pickup attached to the body stays behind.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class RemoveBody : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RemoveBody";
  static void Reflect(engine::TypeBuilder<RemoveBody>& t);

  float startTime = 0;
  float bodyStayTime = 15;
  engine::Ref<engine::GameObject> GunPickup;

  void Start() override;
  void FixedUpdate() override;

 private:
  bool removed_ = false;
};

}  // namespace game
