#pragma once
// Who runs first among the game's components, in one place. A component
// declares `static constexpr int kExecutionOrder = game::update_order::kWalk;`
// (no declaration runs at kDefault, with the engine's own components). Lower
// runs earlier, in every phase (Update, FixedUpdate, LateUpdate, OnGUI); each
// kind of component that cares has a slot of its own, so the order never
// falls back to which object a scene happens to create first.
#include "engine/core/update_order.h"

namespace game::update_order {

// ---- before the frame's default work: the player's input, body and view ----
// InputControl: turns the input kit into the frame's action record before
// anything reads it.
inline constexpr int kInput = -1000;
// FPSRigidBodyWalker: the body's posture and movement from the actions (its
// fixed step copies the look's yaw of the frame before onto the body).
inline constexpr int kWalk = -900;
// SmoothMouseLook: the view's turn from the actions, after the walker's
// frame work and before the camera reads it.
inline constexpr int kLook = -800;
// EdgeClimbTrigger: a ledge's pull, in the fixed step after the walker, which
// sets the body's vertical speed afresh each step.
inline constexpr int kLedgeClimb = -700;
// Room for the parachute's descent and a vehicle's drive: they move the body
// before the camera follows it.
inline constexpr int kParachute = -600;
inline constexpr int kVehicle = -500;
// CameraControl: the camera follows the body's posture and the look.
inline constexpr int kCamera = -400;
// Room for the cut-scene camera: it takes over after the player's own.
inline constexpr int kCutsceneCamera = -300;

inline constexpr int kDefault = engine::update_order::kDefault;

// ---- after the frame's default work ----
// FPSPlayer: the vitals take the frame's hits, pickups and shots into account.
inline constexpr int kVitals = 100;
// Ironsights: after the body, the look, the camera, the sway and the pivot
// have run (their state of this frame is read); its after-frame roll comes last.
inline constexpr int kWeaponRoll = 300;

}  // namespace game::update_order
