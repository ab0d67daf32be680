#pragma once
// Who runs first, in one place. Lower runs earlier; ties keep the order of
// creation (components) or of adding (world systems).
//
// Components: a class declares `static constexpr int kExecutionOrder =
// engine::update_order::kInput;` (no declaration is kDefault). The order holds
// in every phase (Update, FixedUpdate, LateUpdate, OnGUI).
// World systems: WorldSystem::updateOrder(), within each of the frame's hooks.
namespace engine::update_order {

// ---- components ----
// Turns the input kit into the frame's actions before anything reads them.
inline constexpr int kInput = -1000;
inline constexpr int kDefault = 0;
// Late: take the frame's hits, pickups and shots into account.
inline constexpr int kVitals = 100;
inline constexpr int kInventory = 200;
inline constexpr int kWeaponRoll = 300;

// ---- world systems ----
// The input kit's frame edges, before any other system or component.
inline constexpr int kSystemInput = -1000;
inline constexpr int kSystemDefault = 0;
// The scene manager's end of frame: a requested load replaces the scene last.
inline constexpr int kSystemSceneLoad = 1000;

}  // namespace engine::update_order
