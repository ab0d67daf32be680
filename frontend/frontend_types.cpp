#include "frontend/frontend_types.h"

#include "engine/core/type_registry.h"
#include "frontend/zorn_offer_wall.h"

namespace game {
// Component types of frontend/.
void RegisterFrontendTypes() { engine::TypeOf<Zorn_OfferWall>(); }
}  // namespace game
