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

// An immediate-mode menu in the pixel layout of the kit's own: a box, a
// title, a "Resume" button that closes it and a "Slow motion" toggle. Shown
// while enabled; each click is logged.
class DemoMenu : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DemoMenu";
  static void Reflect(engine::TypeBuilder<DemoMenu>& t);
  float buttonWidth = 240;
  float buttonHeight = 48;
  float spacing = 10;
  bool slowMotion = false;
  void OnGUI() override;
};

void RegisterDemoTypes();

}  // namespace app
