#pragma once
// Registers the engine's own component types (widgets, physics, audio, ...)
// so scene files can name them.
namespace engine {
void RegisterEngineTypes();
}
