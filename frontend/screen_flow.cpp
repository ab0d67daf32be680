/*
 * Holds the steps that several screens share: two routines that change scene, small updates of a
 * bar and a label, and a subscription to rewarded videos. The routines suspend between steps and
 * are meant to be started by a screen. LoadBehindPanel publishes its running load through a
 * pointer, which the screen hands to ShowLoadProgress each frame. RewardedVideoLink remembers the
 * service and the id it got from Subscribe, so that Unsubscribe can undo exactly that
 * registration.
 */
#include "frontend/screen_flow.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_service.h"
#include "engine/services/screen_fader.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "framework/save_data.h"

namespace game {

void ResumePlay() {
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetPause(false);
}

// The name is taken by value because the routine outlives the call that started it. The cover is
// complete after 1 s and stays for another second before the load. No wait separates the load from
// FadeOut, so the routine cannot be suspended between them and leave the screen covered.
engine::Routine FadeToScene(std::string scene) {
  engine::ScreenFader::Instance().FadeIn(kFadeSeconds);
  co_await engine::Wait(kFadeWait);
  engine::SceneManager::Of(engine::World::Current()).LoadScene(scene);
  engine::ScreenFader::Instance().FadeOut(kFadeSeconds);
}

engine::Routine LoadBehindPanel(std::string scene, bool loadingSequence, std::shared_ptr<engine::AsyncLoad>* load) {
  engine::SceneManager& scenes = engine::SceneManager::Of(engine::World::Current());
  if (!loadingSequence) {
    scenes.LoadScene(scene);
    co_return;
  }
  co_await engine::Wait(kLoadingWait);
  *load = scenes.LoadSceneAsync(scene);
  // Kept even if the screen starts another load. The wait holds a plain
  // pointer: the compiler may destroy a co_await's temporaries twice when the
  // routine is stopped at that wait, so they must have nothing to release.
  const std::shared_ptr<const engine::AsyncLoad> running = *load;
  const engine::AsyncLoad* watched = running.get();
  co_await engine::WaitUntil([watched] { return watched->isDone; });
}

void ShowLoadProgress(const engine::AsyncLoad* load, engine::Slider* bar) {
  // Screens call this before a load exists; the bar then keeps the value it had.
  if (!load || !bar) return;
  // Progress is not rescaled: 0.85 shows as 0.85, and 0.9 jumps to full.
  bar->SetValue(load->progress >= kLoadNearlyDone ? 1.0f : load->progress);
}

void ShowCoins(const engine::Ref<engine::Text>& label) {
  engine::Text* t = label.get();
  // Without a label or a save record the old text stays.
  if (t && SaveData::Instance) t->text = std::to_string(SaveData::Instance->Coins);
}

namespace {
engine::AdService* Service() {
  engine::AdService* s = engine::AdService::Instance();
  if (!s) engine::Log::Warning("Medley Ads Instance Not Found !");
  return s;
}
}  // namespace

void RewardedVideoLink::Subscribe(std::function<void()> handler) {
  // Dropping the earlier subscription first keeps a second Subscribe from overwriting its id,
  // after which that handler could no longer be removed.
  Unsubscribe();
  engine::AdService* s = Service();
  if (!s) return;
  service_ = s;
  id_ = s->SubscribeRewardedVideoCompleted(std::move(handler));
}

void RewardedVideoLink::Unsubscribe() {
  // The call goes to the service that issued the id, not to whichever is current. Clearing both
  // members makes a repeated Unsubscribe do nothing.
  if (engine::AdService* s = service_.get()) s->UnsubscribeRewardedVideoCompleted(id_);
  service_.reset();
  id_ = 0;
}

bool RewardedVideoLink::subscribed() const { return service_.get() != nullptr; }

void RewardedVideoLink::ShowOrLoad() {
  engine::AdService* s = Service();
  if (!s) return;
  if (s->IsRewardedVideoAvailable(kPlacement)) s->ShowRewardedVideo(kPlacement);
  else s->LoadRewardedVideo(kPlacement);
}

void RewardedVideoLink::Load() {
  if (engine::AdService* s = Service()) s->LoadRewardedVideo(kPlacement);
}

}  // namespace game
