#include "missions/wave_count.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "framework/game_manager.h"
#include "missions/trace_kinds.h"

namespace game {

void WaveCount::Reflect(engine::TypeBuilder<WaveCount>& t) {
  ZORN_FIELD(t, totalenemy);
  ZORN_FIELD(t, enemycount);
}

std::string WaveCount::CheckFields() const {
  // With 0 the wave would complete an objective every frame.
  if (totalenemy < 1) return "totalenemy must be at least 1 (it is " + std::to_string(totalenemy) + ")";
  return {};
}

void WaveCount::CountBody(const engine::GameObject& body) {
  ++enemycount;
  if (engine::trace::On())
    engine::trace::Emit(kinds::WaveCount, {{"object", gameObject().Path()},
                                           {"body", body.Path()},
                                           {"count", enemycount},
                                           {"total", totalenemy}});
}

void WaveCount::Update() {
  // A scene that slipped past the check never completes anything.
  if (totalenemy < 1 || enemycount != totalenemy) return;
  enemycount = 0;
  GameManager::Instance().TaskComplete({&gameObject(), {}});
}

}  // namespace game
