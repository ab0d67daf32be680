#include "engine/widgets/activator.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine {

void Activator::Reflect(TypeBuilder<Activator>& t) {
  t.message("SetActive", &Activator::SetActive);
  t.message("Toggle", &Activator::Toggle);
}

void Activator::SetActive(bool active) { gameObject().SetActive(active); }

void Activator::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }

}  // namespace engine
