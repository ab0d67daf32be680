#pragma once
// The registration list: every folder's component types and the engine's
// world systems, registered once per process before any scene is built.
namespace app {
void RegisterTypes();
}
