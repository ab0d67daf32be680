#pragma once
// Registers every game component type with the engine, so scene files can
// name them. Each subsystem lists its types in its own <dir>_types.cpp.
namespace game {
void RegisterGameTypes();

void RegisterFrameworkTypes();
void RegisterFrontendTypes();
void RegisterPlayerTypes();
void RegisterWeaponsTypes();
void RegisterAiTypes();
void RegisterMissionsTypes();
void RegisterWorldTypes();
void RegisterHudTypes();
}  // namespace game
