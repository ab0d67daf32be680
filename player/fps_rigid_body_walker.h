#pragma once
// The player's body: a rigid body with a capsule, moved by velocity changes
// every physics step. Posture and jumping are decided once per frame from the
// action record; forces, stepping, ground probes, sprint and stamina once per
// physics step, which sees a posture change at the next step. The body's yaw
// is copied from the camera object every frame.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"
#include "framework/update_order.h"

namespace engine {
struct AudioClip;
class Animator;
class AudioSource;
class Collider;
class Rigidbody;
class CapsuleCollider;
class SphereCollider;
class GameObject;
}  // namespace engine

namespace game {

class FPSPlayer;
class InputControl;
class Footsteps;
class SmoothMouseLook;
class CameraControl;

enum class sprintType { hold = 0, toggle = 1, both = 2 };

class FPSRigidBodyWalker : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FPSRigidBodyWalker";
  // After the action record is refreshed.
  static constexpr int kExecutionOrder = game::update_order::kWalk;
  static void Reflect(engine::TypeBuilder<FPSRigidBodyWalker>& t);

  // ---- configuration ----
  float walkSpeed = 4;
  float sprintSpeed = 9;
  float swimSpeed = 4;
  float jumpSpeed = 4;  // rescaled once at start by the capsule height
  float climbSpeed = 4;
  float moveSpeedMult = 1;
  float InputLerpSpeed = 12;
  float diagonalStrafeAmt = 0.7071f;
  float backwardSpeedPercentage = 0.6f;
  float crouchSpeedPercentage = 0.55f;
  float proneSpeedPercentage = 0.45f;
  float strafeSpeedPercentage = 0.8f;
  float zoomSpeedPercentage = 0.6f;
  bool allowSprinting = true;
  sprintType sprintMode = sprintType::both;
  bool limitedSprint = true;
  bool sprintRegenWait = true;
  float sprintRegenTime = 3;
  float staminaForSprint = 5;
  bool catchBreathSound = true;
  bool forwardSprintOnly = true;
  bool sprintReload = false;
  bool jumpCancelsSprint = false;
  bool allowProne = true;
  bool allowJumping = true;
  bool allowCrouch = true;
  bool allowLeaning = true;
  float leanDistance = 0.75f;  // sideways lean offset, m
  float standLeanAmt = 1;
  float crouchLeanAmt = 1;
  int slopeLimit = 40;
  float maxStepHeight = 0.8f;
  float stepHeight = 0.17f;
  float stepDelay = 0.1f;
  bool lowerMoveFriction = true;
  float verticalSpeedLimit = 9;
  float holdBreathDuration = 15;  // seconds under water before drowning hurts
  float drownDamage = 7;          // each drowning tick
  float fallDamageThreshold = 5.5f;
  float fallDamageMultiplier = 2;
  float crouchDelay = 0.57f;
  float proneDelay = 0.8f;
  float antiBunnyHopFactor = 0.35f;
  float standingCamHeight = 0.89f;
  float crouchingCamHeight = 0.45f;
  float proneCamHeight = -0.2f;
  float standingCapsuleheight = 2;
  float crouchingCapsuleHeight = 1.25f;
  int maxVelocityChange = 5;
  int clipMask = engine::kAllLayers;
  engine::Ref<engine::GameObject> CameraObj;
  engine::Ref<engine::GameObject> mainObj;
  engine::Ref<engine::GameObject> leanObj;  // moves sideways as the player leans out
  std::shared_ptr<const engine::AudioClip> landfx;  // the landing sound, replaced by the surface's

  // ---- published state ----
  bool grounded = false;
  bool crouched = false;
  bool prone = false;
  bool proneMove = false;
  bool sprintActive = false;
  bool canRun = false;
  bool cancelSprint = false;
  bool moving = false;
  bool jumping = false;
  bool falling = false;
  bool swimming = false;
  // Written by the ladders and climbable ledges: the body is on one (gravity
  // off, up and down by the look), and whether its steps stay silent.
  bool climbing = false;
  bool noClimbingSfx = false;
  bool inWater = false;
  bool belowWater = false;
  bool canWaterJump = true;
  bool zoomSpeed = false;  // aiming slows the walk
  bool rayTooSteep = false;
  bool capsuleTooSteep = false;
  bool playerParented = false;
  bool staminaDepleted = false;
  float midPos = 0.9f;  // camera height target
  bool lowerGunForClimb = true;  // the weapon is put away and held low while climbing
  bool lowerGunForSwim = true;   // and while the head is under water (no shots there)
  bool lowerGunForHold = true;   // and while carrying an object
  float camDampSpeed = 0;
  float leanPos = 0;
  float leanAmt = 0;
  double dropTime = -16;  // when the player last let go of a carried object
  float inputX = 0, inputY = 0;
  float inputXSmoothed = 0, inputYSmoothed = 0;
  float speed = 0;
  float staminaForSprintAmt = 0;
  float fallingDistance = 0;
  float fallStartLevel = 0;
  float lowpos = 0;
  float playerHeightMod = 0;
  // Read by the vitals and the weapons.
  bool holdingBreath = false;  // head under water
  bool drowning = false;       // out of breath under water
  bool hideWeapon = false;     // the weapon is put away (climbing, an empty throwable)
  bool holdingObject = false;  // carrying an object with the use key
  // Water, written by the water volumes each step the body is in one.
  double swimStartTime = -16, diveStartTime = -16, drownStartTime = 0;
  float swimmingVerticalSpeed = 0;
  float verticalSpeedAmt = 4;
  bool landState = false;  // the landing sound has played for this landing
  double landStartTime = 0;
  // One-press latches, also written by the ladders: jump must be let go
  // between jumps (cleared on leaving a ladder), crouch is handled once a press.
  bool jumpBtn = true;
  bool crouchState = false;
  double lastStepTime = -64;
  double airTime = 0;

  // Deals `fallDamageMultiplier` x distance through the vitals component.
  void CalculateFallingDamage(float fallDistance);
  // "stand", "crouch" or "prone".
  const char* StanceName() const;
  // The eye point in world space (the camera object), for the water line.
  engine::Vector3 eyePos() const;
  // The lean collider (on the camera side of the rig), or null.
  engine::Collider* leanCol() const { return leanCol_; }
  // The camera has risen to standing height since the last prone.
  bool proneRisen() const { return proneRisen_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

 private:
  bool Headroom(const engine::Vector3& a, const engine::Vector3& b, float r) const;
  void Stand();
  void TraceStance(const char* before) const;
  void SprintState(float step, double now);
  void Lean(float step, float r);
  // Up and down on a ladder or in water, by where the view points.
  void VerticalMotion(float r, const engine::Vector3& p1, const engine::Vector3& p2);
  // The climb's own vertical velocity change: by the look while moving, else by jump or crouch held.
  float ClimbChange() const;
  void Breath(double now);
  void PlayLanding();
  // Raises `trigger` on the camera object's animator, at normal speed.
  void CameraTrigger(const char* trigger);
  // Puts the weapon away while diving, climbing or carrying (by the flags).
  void HideWeapon();
  // Aiming with a weapon that may not jump while aiming.
  bool AimBlocksJump() const;
  void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
  float LookPitch() const;
  float CapsuleBottom() const;

  engine::Rigidbody* body_ = nullptr;
  engine::CapsuleCollider* capsule_ = nullptr;
  engine::SphereCollider* sphereCol_ = nullptr;  // the body's head sphere, shifted with the lean; may be absent
  FPSPlayer* player_ = nullptr;
  InputControl* input_ = nullptr;
  Footsteps* footsteps_ = nullptr;
  SmoothMouseLook* look_ = nullptr;
  CameraControl* cameraControl_ = nullptr;
  engine::AudioSource* audio_ = nullptr;
  engine::Collider* leanCol_ = nullptr;
  engine::CapsuleCollider* leanCapsule_ = nullptr;  // leanCol_ when it is a capsule
  engine::Animator* cameraAnimator_ = nullptr;
  float leanVel_ = 0;
  float camSmoothSpeedAtStart_ = 0.075f;  // the view's follow smoothing when not stepping up
  bool breathHeld_ = false;
  double lastDryTime_ = 0;  // the last step with the head above water
  float capsuleCheckRadius_ = 0;
  float capsuleCastHeight_ = 0;
  float rayCastHeight_ = 0;
  float sprintDelay_ = 0.4f;
  float limitStrafeSpeed_ = 1;
  float speedAmtX_ = 1, speedAmtY_ = 1, crouchSpeedAmt_ = 1, proneSpeedAmt_ = 1, zoomSpeedAmt_ = 1;
  float InputXLerpSpeed_ = 12, InputYLerpSpeed_ = 12;
  double lastCrouchTime_ = 0, lastProneTime_ = 0, jumpTimer_ = 0;
  double sprintStart_ = -2, sprintEnd_ = 0, sprintStopTime_ = 0;
  engine::Vector3 moveDirection_{0, 0, 0};
  engine::Vector3 checkDirection_{0, 0, 0};
  bool proneState_ = false, crouchRisen_ = true, proneRisen_ = true;
  bool airTimeState_ = false;
  bool sprintStartState_ = false, sprintEndState_ = true, sprintStopState_ = true, breathFxState_ = false;
  bool reloadPressed_ = false;  // a reload press not yet seen by a physics step
  bool reloadThisStep_ = false;
  bool hideState_ = false;  // the weapon was put away this episode
  bool frictionState_ = false, parentState_ = false;
  bool tracedSprint_ = false;
  bool groundFound_ = false;  // the last ground probe hit
  float groundLevel_ = 0;     // the body's height standing on what it hit
  engine::Ref<engine::Transform> ride_;  // the platform ridden
  engine::Vector3 rideLast_{0, 0, 0}, rideVelocity_{0, 0, 0};
};

}  // namespace game
