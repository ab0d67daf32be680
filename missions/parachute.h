#pragma once
// The airborne character of a parachute insertion: it rides in the
// helicopter, counts down (three sounds a second apart from 15 s), jumps out
// at 18 s, falls, opens the canopy when the open button is pressed, steers on
// the "Horizontal"/"Vertical" axes, and on touching the ground either hands
// over to the first-person player and completes an objective, or, with the
// canopy never opened, loses the level (reason 0).
//
// While it flies it holds the first-person player (framework/player_hold.h):
// the level controller leaves the rig and its controls off until the landing.
//
// Operations (messages): "Jump", "Parachutee" (the open button), "Root" (an
// event of the jump animation: root motion off, the helicopter removed).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "framework/update_order.h"

namespace engine {
class Button;
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

// Scene fields.
struct ParachuteTuning {
  engine::Ref<engine::GameObject> heli;
  float movementSpeed = 1;
  float gravityMultiplierWithoutParachute = 1;
  float gravityMultiplierWithParachute = 1;
  engine::Ref<engine::GameObject> parachuteObj;
  engine::Ref<engine::Button> jump;
  engine::Ref<engine::Button> openParachute;
  engine::Ref<engine::GameObject> cam;
  engine::Ref<engine::GameObject> cam1;
  engine::Ref<engine::GameObject> fps;
  engine::Ref<engine::GameObject> joy;
  engine::Ref<engine::GameObject> FemalePlayer;
  std::vector<engine::Ref<engine::GameObject>> Sounds;
};

class Parachute : public engine::Component, public ParachuteTuning {
 public:
  static constexpr const char* kTypeName = "Parachute";
  static constexpr int kExecutionOrder = game::update_order::kParachute;
  static void Reflect(engine::TypeBuilder<Parachute>& t);

  // Run-time state.
  bool isParachuteOn = false;
  bool inAir = false;

  void Jump();
  void Parachutee();
  void Root();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;

 private:
  engine::Routine JumpSequence();
  engine::Routine CanopySequence();
  void LandWithCanopy();
  void Crash();
  void PlaySound(size_t index);
  void SwitchOffStick();
  void SetBool(const char* name);
  void Report(const char* phase, int n = 0);
  engine::Animator* animator() const;
  engine::Rigidbody* body() const;
};

}  // namespace game
