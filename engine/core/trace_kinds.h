#pragma once
// The trace kinds the engine writes (fields in the README's trace section).
#include "engine/core/trace.h"

namespace engine::kinds {

inline constexpr trace::Kind Log{"log"};              // every log line: level, text
inline constexpr trace::Kind Scene{"scene"};          // a scene was loaded: name, index
inline constexpr trace::Kind TimeScale{"time_scale"}; // the time scale changed: old, new
inline constexpr trace::Kind Ad{"ad"};                // an ad service operation or completion
inline constexpr trace::Kind Input{"input"};          // a named button or key went down or up (--trace-input)
inline constexpr trace::Kind Sound{"sound"};          // a source started a clip: clip, object, how

inline constexpr trace::Kind AnimState{"anim_state"};  // an animator entered a state: object, state, from
inline constexpr trace::Kind AnimEvent{"anim_event"};  // an animation event was sent: object, function, clip
inline constexpr trace::Kind Waypoint{"waypoint"};      // a waypoint mover arrived: object, path, index
inline constexpr trace::Kind Ragdoll{"ragdoll"};        // a ragdoll went limp: object, bone, impulse
inline constexpr trace::Kind JointBreak{"joint_break"}; // a joint broke: object, force
inline constexpr trace::Kind Minimap{"minimap"};        // a marker or its icon was removed: object, op, had_icon

inline constexpr trace::Kind GuiClick{"gui_click"};  // an immediate-mode button or toggle was clicked
inline constexpr trace::Kind Cursor{"cursor"};       // the pointer was locked for mouse look or freed: locked

inline constexpr trace::Kind kAll[] = {Log,       Scene,     TimeScale, Ad,         Input,   Sound,   AnimState,
                                       AnimEvent, GuiClick,  Cursor,    Waypoint,  JointBreak, Ragdoll, Minimap};

}  // namespace engine::kinds
