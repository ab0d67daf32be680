#pragma once
// Set-up of the screen tests: a fresh run (frontend_test.h) in a world that
// loads the shipped scenes, with helpers to open a screen, drive frames and
// look at its widgets, and a ready ad service kept across loads.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/ad_service.h"
#include "frontend_test.h"

namespace frontendtest {

class ScreenTest : public FrontendTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a shipped scene and runs its first frame.
  void Open(const std::string& scene);
  // Frames of `dt` until `seconds` more of unscaled time have passed.
  void Run(double seconds, float dt = 1.0f / 60);
  // Runs frames until the active scene is `scene` (at most `seconds`).
  bool RunUntilScene(const std::string& scene, double seconds = 10);
  const std::string& Scene();

  engine::GameObject* At(const std::string& path) const;
  bool Active(const std::string& path) const;  // the object is active in the hierarchy
  bool Interactable(const std::string& path) const;
  std::string TextAt(const std::string& path) const;
  float FillAt(const std::string& path) const;
  // A tap in the middle of the button as a player makes it, through the
  // touch list of the screen: taken only when the button is on top there
  // (else `coveredBy()` names what is) and can be pressed.
  bool Click(const std::string& path);
  const std::string& coveredBy() const { return lastCover_; }
  // The first component of type T at `path` (null when there is none).
  template <class T>
  T* Get(const std::string& path) const {
    engine::GameObject* o = At(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // An initialised ad service whose ads load at once, kept across loads as
  // the splash screen's is.
  engine::AdService& Ads();
  // A rewarded video for placement 4 shown and watched to the end.
  void WatchRewardedVideo();
  // Opens a run trace in the data folder; TraceLines closes it and reads it back.
  void StartTrace();
  std::vector<nlohmann::json> TraceLines();
  // Writes a save file the game accepts, holding `record`.
  void WriteSave(const game::SaveData& record) const;

  engine::World w;

 private:
  engine::AdService* ads_ = nullptr;
  std::string lastCover_;
};

}  // namespace frontendtest
