#pragma once
// The cut-scene's goal: the first contact with an object tagged "Col" tells
// `CS` and switches this object off, so it reports once. Other contacts
// change nothing.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class CutScene;

class ColCheck : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ColCheck";
  static void Reflect(engine::TypeBuilder<ColCheck>& t);

  engine::Ref<CutScene> CS;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touched(engine::GameObject* other);
};

}  // namespace game
