// The offer panel pays each of its three variants.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/services/ad_service.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/zorn_ads_manager.h"
#include "frontend/zorn_offer_wall.h"
#include "frontend_test.h"
#include "player/fps_player.h"

using engine::GameObject;
using engine::Log;
using game::GameManager;
using game::SaveData;
using game::Zorn_OfferWall;

namespace {

// Stands in for the camera's mouse look until the player code has one.
struct MouseLookStandIn : engine::Component {
  static constexpr const char* kTypeName = Zorn_OfferWall::kMouseLookType;
};

// Builds by hand the objects an offer wall is wired to: an ad service, the panel, an overlay, a
// coin label and a player with a camera. Each test then calls Make for the variant it wants and
// triggers the reward itself, without playing a video.
class OfferWall : public frontendtest::FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    ads = w.CreateObject("AdService")->AddComponent<engine::AdService>();
    // With no load time, ads need no waiting in these tests.
    ads->adLoadTime = 0;
    ads->Initialize(true);
    wall = w.CreateObject("Offer Wall Panel");
    screen = w.CreateObject("Screen");
    label = w.CreateObject("Coins")->AddComponent<engine::Text>();
    player = w.CreateObject("Player");
    vitals = player->AddComponent<game::FPSPlayer>();
    // The camera hangs below the player, which is where the gameplay variant has to find the mouse
    // look.
    GameObject* camera = w.CreateObject("Camera", &player->transform());
    // The real mouse look when the build has one, else the stand-in.
    const engine::TypeInfo* look = engine::TypeRegistry::Instance().Find(Zorn_OfferWall::kMouseLookType);
    mouseLook = camera->AddComponent(look ? *look : engine::TypeOf<MouseLookStandIn>());
    // It starts disabled, so finding it enabled later proves that the revival switched it on.
    mouseLook->SetEnabled(false);
  }

  // The panel with its variant flags, started (its first frame run).
  Zorn_OfferWall* Make(bool gamePlay, bool weaponSelection) {
    // Every call adds a further Offers object to the same world, and all of them share the one
    // panel. The flags and references must be set before the frame below, because Start runs in it
    // and acts on them.
    auto* o = w.CreateObject("Offers")->AddComponent<Zorn_OfferWall>();
    o->gamePlay = gamePlay;
    o->WeaponSelection = weaponSelection;
    o->OfferWall = wall;
    o->screen = screen;
    o->player = player;
    o->coins = label;
    w.Frame(1.0f / 60);
    return o;
  }

  // The world holds the objects that the plain pointers below refer to. GoogleTest builds a new
  // fixture for each test, so none of them outlives its world.
  engine::World w;
  engine::AdService* ads = nullptr;
  GameObject* wall = nullptr;
  GameObject* screen = nullptr;
  GameObject* player = nullptr;
  engine::Text* label = nullptr;
  game::FPSPlayer* vitals = nullptr;
  engine::Component* mouseLook = nullptr;
};

TEST_F(OfferWall, StartHidesThePanelExceptOnTheWeaponScreen) {
  Make(false, false);
  EXPECT_FALSE(wall->activeSelf());
  // The first wall has just hidden the panel. It is shown again so that the weapon variant's Start
  // has something it could wrongly hide.
  wall->SetActive(true);
  Zorn_OfferWall* weapons = Make(false, true);
  EXPECT_TRUE(wall->activeSelf());
  weapons->ShowRewardedVideo();
  EXPECT_FALSE(screen->activeSelf());
}

TEST_F(OfferWall, ShowRewardedVideoLeavesTheOverlayOutsideTheWeaponScreen) {
  Make(true, false)->ShowRewardedVideo();
  EXPECT_TRUE(screen->activeSelf());
}

TEST_F(OfferWall, GameplayVariantRevivesThePlayer) {
  Zorn_OfferWall* o = Make(true, false);
  // This sets up the state after a death: no health, stopped time and paused sound. A banner is
  // raised below as well, so that every part of the revival has something to undo.
  vitals->hitPoints = 0;
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
  SaveData::Instance = std::make_unique<SaveData>();
  game::Zorn_AdsManager::ShowBanner();
  ASSERT_EQ(ads->bannersShowing(), 1u);
  wall->SetActive(true);
  // The message finds the method by name, so this also fails if the name is not registered for
  // messages.
  o->gameObject().SendMessage("RewardedVideoCompleted");
  // A revival gives 200, twice the 100 that an untouched player has in the weapon test below.
  EXPECT_EQ(vitals->hitPoints, 200.0f);
  EXPECT_TRUE(mouseLook->enabled());
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_EQ(ads->bannersShowing(), 0u);
  EXPECT_TRUE(Log::Contains("Hide Banner Called ---------->"));
  // The rewards of the other two variants, coins and an ad-free run, must stay out of this one.
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_FALSE(GameManager::Instance().SessionAd);
}

TEST_F(OfferWall, GameplayVariantWakesThisCharactersMouseLookNotAnothers) {
  // Two characters side by side under one parent; the second is revived.
  GameObject* players = w.CreateObject("Players");
  const engine::TypeInfo* look = engine::TypeRegistry::Instance().Find(Zorn_OfferWall::kMouseLookType);
  engine::Component* looks[2] = {};
  GameObject* rigs[2] = {};
  for (int i = 0; i < 2; ++i) {
    rigs[i] = w.CreateObject("Player " + std::to_string(i + 1), &players->transform());
    GameObject* body = w.CreateObject("Body", &rigs[i]->transform());
    body->AddComponent<game::FPSPlayer>();
    // Here the camera is a sibling of the body, not its child. The search has to climb from the
    // body to its own rig, but not on to Players, where the first character's camera would also be
    // within reach.
    GameObject* camera = w.CreateObject("Camera", &rigs[i]->transform());
    looks[i] = camera->AddComponent(look ? *look : engine::TypeOf<MouseLookStandIn>());
    looks[i]->SetEnabled(false);
  }
  // Make copies this pointer into the wall, so it has to be changed before the call.
  player = &rigs[1]->transform().Find("Body")->gameObject();
  Zorn_OfferWall* o = Make(true, false);
  SaveData::Instance = std::make_unique<SaveData>();
  o->gameObject().SendMessage("RewardedVideoCompleted");
  EXPECT_FALSE(looks[0]->enabled());
  EXPECT_TRUE(looks[1]->enabled());
}

TEST_F(OfferWall, WeaponVariantAddsAHundredCoinsAndSaves) {
  Zorn_OfferWall* o = Make(false, true);
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->Coins = 250;
  // The record and this flag together stand for a finished start-up, so the 100 coins go on top of
  // the 250 already held. The next test covers the opposite case.
  GameManager::Instance().Initialized = true;
  o->RewardedVideoCompleted();
  EXPECT_EQ(SaveData::Instance->Coins, 350);
  EXPECT_EQ(label->text, "350");
  SaveData saved;
  std::string why;
  std::ifstream in(SavePath());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is parsed here directly, so a save that cannot be read fails with its reason instead
  // of a wrong coin count.
  ASSERT_TRUE(game::ReadSaveJson(text, saved, why)) << why;
  EXPECT_EQ(saved.Coins, 350);
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_EQ(vitals->hitPoints, 100.0f);  // not the gameplay variant
}

TEST_F(OfferWall, WeaponVariantBeforeAnyStartUpPaysIntoTheSavedProgress) {
  Zorn_OfferWall* o = Make(false, true);
  o->RewardedVideoCompleted();  // no record yet: the save file is read (here: made) first
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_EQ(SaveData::Instance->Coins, 100);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

// With neither flag set, the reward is the session switch. Both ad calls are then made by hand to
// show that it holds.
TEST_F(OfferWall, ThirdVariantEndsInterstitialsAndBannersForTheRun) {
  Zorn_OfferWall* o = Make(false, false);
  SaveData::Instance = std::make_unique<SaveData>();
  o->RewardedVideoCompleted();
  EXPECT_TRUE(GameManager::Instance().SessionAd);
  Log::Clear();
  game::Zorn_AdsManager::ShowAdvertisement(1, "Game Play - Level : 2");
  game::Zorn_AdsManager::ShowBanner();
  EXPECT_EQ(ads->interstitialsShown(), 0);
  EXPECT_EQ(ads->bannersShowing(), 0u);
  // A request that goes through logs a line beginning with "Show ". Finding none means the calls
  // stopped before reaching the service.
  for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.rfind("Show ", 0), std::string::npos) << l.text;
  EXPECT_EQ(SaveData::Instance->Coins, 0);
}

}  // namespace

namespace {
TEST_F(OfferWall, ItsVideoButtonPaysOnlyWhenTheServiceReportsItsOwnVideoEnded) {
  Zorn_OfferWall* o = Make(false, false);
  ads->LoadRewardedVideo(4);
  w.Frame(1.0f / 60);
  // A video that another button showed is not this panel's to pay.
  ads->ShowRewardedVideo(4);
  ads->CompleteRewardedVideo();
  EXPECT_FALSE(GameManager::Instance().SessionAd);
  ads->LoadRewardedVideo(4);
  w.Frame(1.0f / 60);
  o->WatchVideo();
  ASSERT_TRUE(ads->rewardedVideoPlaying());
  EXPECT_FALSE(GameManager::Instance().SessionAd);
  ads->CompleteRewardedVideo();
  EXPECT_TRUE(GameManager::Instance().SessionAd);
}
}  // namespace
