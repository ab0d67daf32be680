#pragma once
// Registers the component types of ai/ so scene files can name them.
// Called from the registration list in app/registration.cpp.
namespace game {
void RegisterAiTypes();
}
