/*
 * Prepares the run and hands over to the next scene. Start does the setup at once, then leaves the
 * timed part to the StartGame routine, so frames go on while it waits.
 */
#include "frontend/zorn_splash_screen.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_service.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "frontend/screen_flow.h"
#include "frontend/screen_trace.h"

namespace game {

void Zorn_SplashScreen::Reflect(engine::TypeBuilder<Zorn_SplashScreen>& t) {
  ZORN_FIELD(t, NextScene);
  ZORN_FIELD(t, WaitTime);
}

void Zorn_SplashScreen::InitializeGame() { game::InitializeGame(); }

void Zorn_SplashScreen::Start() {
  TraceScreenOpened(*this);
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
  ResumePlay();
  if (!GameManager::Instance().Initialized) InitializeGame();
  // A missing ad service is only logged; the launch goes on to the next scene without it.
  if (engine::AdService* ads = engine::AdService::Instance()) ads->Initialize(true);
  else engine::Log::Warning("Medley Ads Instance Not Found !");
  // Started last, so the save and the ads are dealt with before any wait can end in a scene load.
  StartRoutine("StartGame", StartGame());
}

engine::Routine Zorn_SplashScreen::StartGame() {
  co_await engine::Wait(WaitTime);
  engine::SceneManager::Of(world()).LoadScene(SceneName(NextScene));
}

}  // namespace game
