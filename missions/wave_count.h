#pragma once
// A wave of enemies, on their group object: each dead body created under
// the group counts one (`enemycount`); when the count reaches `totalenemy`
// the wave completes an objective and counts again from 0.
#include <cstdint>
#include <string>

#include "ai/body_counter.h"
#include "engine/core/component.h"

namespace game {

// Scene fields.
struct WaveCountTuning {
  int32_t totalenemy = 0;  // enemies in the wave; must be set, at least 1
};

class WaveCount : public engine::Component, public WaveCountTuning, public BodyCounter {
 public:
  static constexpr const char* kTypeName = "WaveCount";
  static void Reflect(engine::TypeBuilder<WaveCount>& t);

  int32_t enemycount = 0;  // bodies of the wave so far

  void Update() override;
  void CountBody(const engine::GameObject& body) override;
  std::string CheckFields() const override;
};

}  // namespace game
