#pragma once
// The engine's update slots. Lower runs earlier; ties keep the order of
// creation (components) or of adding (world systems).
//
// Components: a class declares `static constexpr int kExecutionOrder = ...;`
// (no declaration is kDefault). The order holds in every phase (Update,
// FixedUpdate, LateUpdate, OnGUI). A game names its own slots around kDefault
// in a header of its own.
// World systems: WorldSystem::updateOrder(), within each of the frame's hooks.
namespace engine::update_order {

// ---- components ----
inline constexpr int kDefault = 0;

// ---- world systems ----
// The input kit's frame edges, before any other system or component.
inline constexpr int kSystemInput = -1000;
inline constexpr int kSystemDefault = 0;
// The scene manager's end of frame: a requested load replaces the scene last.
inline constexpr int kSystemSceneLoad = 1000;

}  // namespace engine::update_order
