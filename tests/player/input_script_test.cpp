// A scripted run: a small scene with the player and its on-screen controls,
// driven by a run script's actions, the action record read every frame.
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "app/registration.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_builder.h"
#include "engine/services/files.h"
#include "player/input_fixture.h"
#include "player/script_driver.h"

using namespace engine;
using game::InputControl;
using zorn_test::kFrame;

namespace {

// One frame's copy of the record, stamped with unscaled time, the same clock ScriptDriver
// dispatches on, so sample times compare directly with the script's `at` times.
struct Sample {
  double t;
  bool firePress, fireHold, dpadRightPress, escapeDown;
  float moveX, moveY, moveLength, lookX;
};

// Reads the record after it was filled, like any player component.
struct Recorder : Component {
  static constexpr const char* kTypeName = "TestInputRecorder";
  Ref<InputControl> input;
  std::vector<Sample> samples;
  void Update() override {
    const InputControl& i = *input;
    // The length comes from moveInput, not from moveX and moveY, so a difference between the two
    // shows in the sample. Escape is asked of Input directly.
    samples.push_back({Time::unscaledTime(), i.firePress, i.fireHold, i.xboxDpadRightPress,
                       Input::GetKeyDown("Escape"), i.moveX, i.moveY,
                       std::sqrt(i.moveInput.x * i.moveInput.x + i.moveInput.y * i.moveInput.y), i.lookX});
  }
};

class ScriptedInput : public zorn_test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    app::RegisterTypes();
    const auto text = ReadFile(ZORN_SOURCE_DIR "/tests/player/fixtures/input_scene.json");
    ASSERT_TRUE(text);
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildStaged(w, nlohmann::json::parse(*text), {"input_scene.json"}, roots, error)) << error;
    w.CommitStaged(roots);
    // The recorder sits on the same object as InputControl, which lets GetComponent link the two.
    GameObject* player = w.Find("Player");
    recorder = player->AddComponent<Recorder>();
    recorder->input = player->GetComponent<InputControl>();
  }
  // Samples whose time lies in [from, to).
  std::vector<Sample> Between(double from, double to) const {
    std::vector<Sample> out;
    // Both bounds move down by the same 1e-9, so a time with a rounding error still falls in
    // exactly one window: 0.2999999995 counts in [0.3, 0.4) and not in [0.2, 0.3).
    for (const Sample& s : recorder->samples)
      if (s.t >= from - 1e-9 && s.t < to - 1e-9) out.push_back(s);
    return out;
  }
  template <class F>
  int Count(double from, double to, F pred) const {
    int n = 0;
    for (const Sample& s : Between(from, to)) n += pred(s) ? 1 : 0;
    return n;
  }
  World w;
  Recorder* recorder = nullptr;
};

TEST_F(ScriptedInput, AScriptRunShowsTheRecordsEdgeCases) {
  // The frame hook captures the driver, so it must live through the frames below. Its destructor
  // then checks that both sends were answered.
  zorn_test::ScriptDriver driver(w, R"(
# a tap inside one frame
at 0.1 press Fire
at 0.1 release Fire
# the movement stick, below the dead zone, then in the corner, then with Forward
at 0.2 axis Joystick Move X 0.19
at 0.3 axis Joystick Move X 1
at 0.3 axis Joystick Move Y 1
at 0.4 press Forward
# the direction pad: held, centred, held again
at 0.5 axis Xbox Dpad X 1
at 0.6 axis Xbox Dpad X 0
at 0.7 axis Xbox Dpad X 1
# the trigger at the threshold, then past it
at 0.8 axis Xbox R Trigger 0.1
at 0.9 axis Xbox R Trigger 0.11
at 1.0 axis Xbox R Trigger 0
# the Back key, the look stick and the mouse together
at 1.0 key Escape down
at 1.0 send "Canvas/Look Stick" SetX 1
at 1.0 axis Mouse X 5
# the on-screen fire button
at 1.1 send Canvas/Fire Tap
at 1.2 quit
)");
  // 75 frames of 1/60 s reach 1.25 s, past the last script line at 1.2, so the windows below are
  // complete.
  for (int i = 0; i < 75; ++i) w.Frame(kFrame);

  // One press, one held frame, from the tap.
  EXPECT_EQ(Count(0, 1.1, [](const Sample& s) { return s.firePress; }), 1);
  // This window stops at 0.8 to leave the trigger out. The press window above spans the pull at
  // 0.9, so a pull must give a hold without a press.
  EXPECT_EQ(Count(0, 0.8, [](const Sample& s) { return s.fireHold; }), 1);

  for (const Sample& s : Between(0.2, 0.3)) EXPECT_EQ(s.moveX, 0) << "inside the dead zone at " << s.t;
  for (const Sample& s : Between(0.3, 0.4)) {
    // Two axes at 1 would measure only 1.4142, so moveInput is more than a copy of moveX and
    // moveY.
    EXPECT_NEAR(s.moveLength, 1.5178f, 1e-4) << s.t;
    EXPECT_EQ(s.moveX, 1);
    EXPECT_EQ(s.moveY, 1);
  }
  for (const Sample& s : Between(0.4, 1.2)) EXPECT_EQ(s.moveY, 1) << "Forward and the stick give 1, not 2";

  // One press for each time the pad leaves the centre.
  EXPECT_EQ(Count(0.5, 0.6, [](const Sample& s) { return s.dpadRightPress; }), 1);
  EXPECT_EQ(Count(0.6, 0.7, [](const Sample& s) { return s.dpadRightPress; }), 0);
  // The pad stays at 1 from 0.7 to the end, and holding it must not repeat the press.
  EXPECT_EQ(Count(0.7, 1.2, [](const Sample& s) { return s.dpadRightPress; }), 1);

  EXPECT_EQ(Count(0.8, 0.9, [](const Sample& s) { return s.fireHold; }), 0) << "0.1 is not pulled";
  const auto pulled = Between(0.9, 1.0);
  // The hold must show in every sample of the window; the check for an empty window keeps 0 == 0
  // from passing.
  EXPECT_EQ(Count(0.9, 1.0, [](const Sample& s) { return s.fireHold; }), static_cast<int>(pulled.size()));
  EXPECT_FALSE(pulled.empty());

  // The key is never let go, yet it counts as down in its first frame only.
  EXPECT_EQ(Count(0, 1.2, [](const Sample& s) { return s.escapeDown; }), 1);
  for (const Sample& s : Between(1.0, 1.2)) EXPECT_NEAR(s.lookX, 6, 1e-4) << "mouse 5 plus the full stick";

  // The trigger is back at 0 since 1.0, so the press and the single held frame come from the tap
  // alone.
  EXPECT_EQ(Count(1.1, 1.2, [](const Sample& s) { return s.firePress; }), 1);
  EXPECT_EQ(Count(1.1, 1.2, [](const Sample& s) { return s.fireHold; }), 1);
}

}  // namespace
