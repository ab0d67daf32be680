#pragma once
// The process-wide stores: handles, the component type registry, the log and
// the run trace here in the core; the input kit, the preferences and the game
// state above it. Each owner adds its reset when its folder registers (the registration
// list in app/), and ResetProcessState() puts every store back as a fresh
// process has it: tests call it before each test, so no test sees another's
// leftovers. Registries of a scene's objects belong to the world, not here.
namespace engine {

using ProcessReset = void (*)();

// Adds a store's reset (once; later calls with the same function are ignored).
// Resets run in the order added.
void AddProcessReset(ProcessReset reset);

// Runs every reset. Outside any world: no world and no object may be alive
// (std::logic_error otherwise, naming what is left).
// - the log forgets its lines (echo and capacity stay as set);
// - the run trace is closed and watches for nothing;
// - the handle table keeps its generations, so a Ref kept from before reads
//   as absent, never as a newer object in the same slot, and hands its free
//   slots out lowest first, as a fresh process would;
// - types stay registered: they are the program's, and the same in every test.
void ResetProcessState();

}  // namespace engine
