#include "ai/ai_types.h"

namespace game {
// Component types of ai/.
void RegisterAiTypes() {}
}  // namespace game
