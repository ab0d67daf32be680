#pragma once
// The trace kinds of the NPCs (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind NpcSpawn{"npc_spawn"};        // a scene NPC's spawn roll kept or removed it
inline constexpr engine::trace::Kind NpcRegistered{"npc_registered"};  // an NPC joined the registry
inline constexpr engine::trace::Kind NpcUnregistered{"npc_unregistered"};  // an NPC left it (death)
inline constexpr engine::trace::Kind NpcState{"npc_state"};        // an NPC changed its behaviour mode
inline constexpr engine::trace::Kind NpcWaypoint{"npc_waypoint"};  // an NPC reached a waypoint of its route
inline constexpr engine::trace::Kind NpcOrder{"npc_order"};        // an ally took an order
inline constexpr engine::trace::Kind NpcTarget{"npc_target"};      // the registry chose a target for an NPC

inline constexpr engine::trace::Kind NpcPerceived{"npc_perceived"};  // an NPC saw or heard its target
inline constexpr engine::trace::Kind NpcLostTarget{"npc_lost_target"};  // an NPC dropped or gave up its target
inline constexpr engine::trace::Kind NpcShot{"npc_shot"};            // an NPC fired one shot (hit or miss)
inline constexpr engine::trace::Kind NpcDamaged{"npc_damaged"};      // an NPC took a hit
inline constexpr engine::trace::Kind NpcDied{"npc_died"};            // an NPC died
inline constexpr engine::trace::Kind NpcBodyRemoved{"npc_body_removed"};  // a dead body was taken away
inline constexpr engine::trace::Kind NpcSpawned{"npc_spawned"};    // a spawner made an NPC
inline constexpr engine::trace::Kind NpcRevealed{"npc_revealed"};  // a trap or trigger let hidden NPCs out
inline constexpr engine::trace::Kind NpcLeg{"npc_leg"};            // a led ally began or ended a leg of its walk
inline constexpr engine::trace::Kind WaveWarmup{"wave_warmup"};    // the warm-up countdown line appeared
inline constexpr engine::trace::Kind WaveStarted{"wave_started"};  // the countdown ended: the spawners let go
inline constexpr engine::trace::Kind WaveRemaining{"wave_remaining"};  // the remaining count shown changed
inline constexpr engine::trace::Kind WaveComplete{"wave_complete"};    // "WAVE COMPLETE" was shown

inline constexpr engine::trace::Kind kAiAll[] = {
    NpcSpawn,     NpcRegistered, NpcUnregistered, NpcState,   NpcWaypoint, NpcOrder,    NpcTarget,
    NpcPerceived, NpcLostTarget, NpcShot,         NpcDamaged, NpcDied,     NpcBodyRemoved,
    NpcSpawned,   NpcRevealed,   NpcLeg,          WaveWarmup, WaveStarted, WaveRemaining, WaveComplete};

}  // namespace game::kinds
