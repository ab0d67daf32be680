#pragma once
// The splash screen: sets up the run and opens the next scene after a pause.
//
// First frame, in this order: the screen never sleeps; time scale 1 and
// sound on; the save data is loaded if no scene has yet; the ad service
// (which this scene carries and which survives every load from here on) is
// initialised with the user's consent true, on every launch whatever the
// consent dialog's answer; then StartGame waits `WaitTime` seconds and
// loads `NextScene`, without a fade.
#include "engine/core/component.h"
#include "framework/level_data.h"

namespace game {

class Zorn_SplashScreen : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_SplashScreen";
  static void Reflect(engine::TypeBuilder<Zorn_SplashScreen>& t);

  Scenes NextScene = Scenes::MainMenu;
  float WaitTime = 0;

  void Start() override;
  void InitializeGame();
  engine::Routine StartGame();
};

}  // namespace game
