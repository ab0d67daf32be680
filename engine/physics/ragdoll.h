#pragma once
// A ragdoll: the bodies below this object (bones, each with a collider and
// most with a CharacterJoint to its parent bone), set up in a template.
//
// Alive, every bone is kinematic and follows its transform (the animation
// moves it); the ragdoll keeps track of how fast each bone moves. GoLimp()
// hands every bone to the simulation at once, each keeping the velocity it
// had, and pushes the bone nearest to a point (or a given bone) with an
// impulse at that point. Revive() makes the bones kinematic again. Scene
// calls: "GoLimp" (no push) and "Revive".
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class Rigidbody;

class Ragdoll : public Component {
 public:
  static constexpr const char* kTypeName = "Ragdoll";
  static void Reflect(TypeBuilder<Ragdoll>& t);

  bool limp() const { return limp_; }
  const std::vector<Ref<Rigidbody>>& bones() const { return bones_; }

  void GoLimp(const Vector3& impulse, const Vector3& point, Rigidbody* hitBone = nullptr);
  // Limp with no push (the scene message "GoLimp").
  void Collapse();
  void Revive();
  // The bone whose centre of mass lies nearest to a point (null: no bones).
  Rigidbody* NearestBone(const Vector3& point) const;
  // The velocity a bone would keep if the ragdoll went limp now.
  Vector3 TrackedVelocity(const Rigidbody& bone) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Collect();
  std::vector<Ref<Rigidbody>> bones_;
  struct Track {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};
  };
  std::vector<Track> tracks_;
  bool limp_ = false;
};

}  // namespace engine
