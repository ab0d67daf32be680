#pragma once
// On a bullet hole's decal (the first child of the pooled hole object). A
// hole stays for `markDuration` seconds, fades out over the next second and
// goes back to the pool 2 x `markDuration` after it was made. It rides
// along with what it was made on without becoming its child, so a target
// that is destroyed never takes the pooled object with it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class FadeOutDecals : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FadeOutDecals";
  static void Reflect(engine::TypeBuilder<FadeOutDecals>& t);

  double startTime = 0;  // when fading starts
  int markDuration = 10;
  engine::Ref<engine::MeshRenderer> RendererComponent;
  engine::Color tempColor;
  engine::Ref<engine::GameObject> parentObj;  // the pooled object it sits in

  // A fresh hole: fully opaque, the clock started.
  void InitializeDecal();
  // The decal's size on its two surface axes grows by `amount` from its own.
  void Vary(float amount);
  // The pooled object follows `surface` from where it is now.
  void AttachTo(engine::Transform& surface);
  // What it rides on, if anything.
  engine::Transform* surface() const { return surface_.get(); }

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> surface_;
  engine::Vector3 localPos_{0, 0, 0};
  engine::Quaternion localRot_{1, 0, 0, 0};
  engine::Vector3 baseScale_{1, 1, 1};
};

}  // namespace game
