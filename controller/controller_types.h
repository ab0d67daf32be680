#pragma once
// Registers the level controller of the gameplay scenes so scene files can name them.
// Called from the registration list in app/registration.cpp.
namespace game {
void RegisterControllerTypes();
}
