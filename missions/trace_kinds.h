#pragma once
// The trace kinds of the mission scripts and pieces (fields in the README's
// trace section).
#include "engine/core/trace.h"

namespace game::kinds {

// A parachute drop moment: phase (countdown with n, jump, button_shown, open,
// landed, crashed), object, position, gravity (the world's, y).
inline constexpr engine::trace::Kind Parachute{"parachute"};
// A helicopter moment: object, op (door, rope, shown with child, resumed, gone).
inline constexpr engine::trace::Kind Heli{"heli"};
// A step of the cut-scene: object, step.
inline constexpr engine::trace::Kind CutSceneStep{"cut_scene"};
// A back door started its animation: object.
inline constexpr engine::trace::Kind BackDoorOpened{"back_door"};
// A mission pickup was touched: object, item (gun, vest), by (the player's path).
inline constexpr engine::trace::Kind MissionPickup{"mission_pickup"};
// A level manager set the level up: level, coins, objective, hud (shown), guns (carried, "T F T F F").
inline constexpr engine::trace::Kind LevelSetup{"level_setup"};
// A wave group counted a body: object (the group), body, count, total.
inline constexpr engine::trace::Kind WaveCount{"wave_count"};
// A vehicle let its group out: object (the vehicle), group.
inline constexpr engine::trace::Kind EnemyReleased{"enemy_released"};
// A mission trigger fired: object, by (player, object, tag, use, watch, fire, start), completes.
inline constexpr engine::trace::Kind MissionTrigger{"mission_trigger"};
// The player's pose, on request: object, position, yaw, pitch, hit_points, weapon, ammo, stance.
inline constexpr engine::trace::Kind PlayerPose{"player_pose"};
// One live NPC's pose, on request: object, position, faction, hit_points, state.
inline constexpr engine::trace::Kind NpcPose{"npc_pose"};

inline constexpr engine::trace::Kind kMissionsAll[] = {Parachute,     Heli,       CutSceneStep,  BackDoorOpened,
                                                       MissionPickup, LevelSetup, WaveCount,     EnemyReleased,
                                                       MissionTrigger, PlayerPose, NpcPose};

}  // namespace game::kinds
