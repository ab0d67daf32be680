/*
 * Ties the name "sortingOrder" to the member, its one reflected field.
 */
#include "engine/widgets/canvas.h"

#include "engine/core/reflect.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace engine
