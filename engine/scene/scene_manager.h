#pragma once
// Scenes are JSON files under assets/scenes/, named by the build order file
// assets/scenes/build_order.json ({"scenes": ["Consent", "SplashScreen", ...]};
// build index = position). A scene file:
//   {"settings": {...}, "objects": [ ...object entries... ]}
//
// A load replaces the scene at the end of the frame; code after the call
// still runs. Objects marked to survive loads stay. A bad file fails the
// load with one error and the current scene stays.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// A background load. Progress climbs while the file is read and built and
// stops at 0.9 until the scene is swapped in (when allowSceneActivation).
struct AsyncLoad {
  std::string scene;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  bool allowSceneActivation = true;
};

// A world system: every world starts with one (see RegisterEngineTypes).
class SceneManager : public WorldSystem {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;
  // The world's scene manager (made on first use in a world started without one).
  static SceneManager& Of(World& world);

  // Reads the build order file; false (with the error logged) when it is bad.
  bool LoadBuildOrder();
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  int BuildIndexOf(std::string_view name) const;

  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  // At once, outside the frame (start-up, tests). False with the error logged.
  bool LoadSceneNow(std::string_view name);
  // Builds the file without touching the scene (check-scenes). Empty when good.
  std::string Validate(const std::string& assetPath, bool isTemplate);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneBuildIndex() const { return BuildIndexOf(activeName_); }
  // The scene file's "settings" object (empty when absent).
  const nlohmann::json& settings() const { return *settings_; }
  static std::string ScenePath(std::string_view name);

  int updateOrder() const override { return update_order::kSystemSceneLoad; }
  // Background loads advance; a requested load replaces the scene.
  void EndFrame() override;

 private:
  struct Prepared;
  bool Prepare(const std::string& name, Prepared& out, std::string& error);
  void Swap(Prepared& p);
  void Discard(Prepared& p);

  World& world_;
  std::vector<std::string> buildOrder_;
  std::string activeName_;
  std::unique_ptr<nlohmann::json> settings_;
  std::string requested_;
  struct AsyncJob;
  std::vector<std::unique_ptr<AsyncJob>> jobs_;
};

}  // namespace engine
