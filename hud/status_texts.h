#pragma once
// The status texts: labels that show what the weapon in hand and the
// player's vitals publish. Each sits on a text label and redraws only when
// its value changes ("Ammo : 7 / 30", "Health : 100", "Hunger : 12").
// Values of -512 mean "nothing shown yet": enabling the ammunition text, or
// the first frame of a meter text, sets the old values to it so the next
// frame redraws (a value of exactly -512 stays undrawn until it changes).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/hud_links.h"

namespace engine {
class Text;
}

namespace game {

// Scene tuning of a meter text (health, hunger, thirst).
struct MeterTextTuning {
  engine::Color textColor = engine::Color::White();  // given to the label on the first frame
  bool showNegativeHP = true;                        // health only: show values below 0 as they are
};

class AmmoText : public AmmoTextLink {
 public:
  static constexpr const char* kTypeName = "AmmoText";
  static void Reflect(engine::TypeBuilder<AmmoText>& t);

  int oldAmmo = -512, oldAmmo2 = -512;

  void OnEnable() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
};

class HealthText : public HealthTextLink, public MeterTextTuning {
 public:
  static constexpr const char* kTypeName = "HealthText";
  static void Reflect(engine::TypeBuilder<HealthText>& t);

  float oldHealthGui = -512;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
};

class HungerText : public HungerTextLink, public MeterTextTuning {
 public:
  static constexpr const char* kTypeName = "HungerText";
  static void Reflect(engine::TypeBuilder<HungerText>& t);

  float oldHungerGui = -512;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
};

class ThirstText : public ThirstTextLink, public MeterTextTuning {
 public:
  static constexpr const char* kTypeName = "ThirstText";
  static void Reflect(engine::TypeBuilder<ThirstText>& t);

  float oldThirstGui = -512;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
};

}  // namespace game
