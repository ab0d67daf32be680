#pragma once
// Registers the engine's own component types (widgets, physics, audio, ...)
// so scene files can name them, and the world systems every world starts with.
namespace engine {
void RegisterEngineTypes();
}
