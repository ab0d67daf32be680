#pragma once
// Components of the demo scene: they log from their callbacks so a headless
// run shows the frame at work.
#include "engine/core/component.h"

namespace app {

// Logs its lifecycle and, every `every` frames, a tick.
class DemoLogger : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DemoLogger";
  static void Reflect(engine::TypeBuilder<DemoLogger>& t);
  int every = 60;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Ping();  // a message by name

 private:
  int frames_ = 0;
};

// Slows time down and back up while a routine waits game seconds through it.
class DemoTimeKeeper : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DemoTimeKeeper";
  static void Reflect(engine::TypeBuilder<DemoTimeKeeper>& t);
  float wait = 2;
  float slowScale = 0.5f;
  engine::Ref<engine::GameObject> doomed;
  void Start() override;

 private:
  engine::Routine Sequence();
  void Beat();
  int beats_ = 0;
};

void RegisterDemoTypes();

}  // namespace app
