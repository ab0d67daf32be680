/*
 * Exposes its object's active switch as a "SetActive" message, forwarding the flag to the game
 * object unchanged.
 */
#include "engine/widgets/activator.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine {

void Activator::Reflect(TypeBuilder<Activator>& t) { t.message("SetActive", &Activator::SetActive); }

void Activator::SetActive(bool active) { gameObject().SetActive(active); }

}  // namespace engine
