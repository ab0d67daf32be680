// The software pad: SDL's virtual joystick in the standard controller layout,
// read back through SDL's controller events and the shipped bindings, as the
// window reads a real pad.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/sdl_input.h"
#include "app/virtual_pad.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using engine::Input;

namespace {

// SDL has to be running before the pad is attached, and the pad is detached before SDL shuts down.
// The pump in between takes in the events of the new device, so each test starts with the pad
// already known.
class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Input::LoadBindings(ZORN_SOURCE_DIR "/assets/input/bindings.json"));
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    std::string why;
    ASSERT_TRUE(pad.Attach(why)) << why;
    Pump();
  }
  void TearDown() override {
    pad.Detach();
    SDL_Quit();
  }
  // SDL's events of the moment into the kit, as the window's loop takes them, then a frame.
  void Pump() {
    SDL_Event e;
    // Lets SDL collect what the pad has changed; the loop below then empties the queue.
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) app::FeedSdlEvent(e);
    w.Frame(1.0f / 60);
  }
  engine::World w;
  app::VirtualPad pad;
};

TEST_F(VirtualPadTest, ItIsAControllerWhoseTriggersRestReleased) {
  // Looks the pad up by name, since the machine may have other joysticks. It stays -1 if none
  // matches.
  int device = -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (const char* name = SDL_JoystickNameForIndex(i); name && std::string(name) == "zorn virtual pad") device = i;
  ASSERT_GE(device, 0);
  EXPECT_TRUE(SDL_IsGameController(device)) << "SDL takes it for a game controller";
  // A trigger on an axis left at its centre could read as half pulled, so a fresh pad has to give
  // 0 here.
  EXPECT_EQ(Input::GetAxisRaw("Xbox R Trigger"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Xbox L Trigger"), 0);
  // An unknown control is refused through the return value.
  EXPECT_FALSE(pad.Set("thumb", 1));
}

struct PadCase {
  const char* control;
  float value;
  std::function<bool()> holds;
};

// Sends each control through the whole chain: pad, SDL event, binding, input state. Values are
// given with y up, so 1 on "lefty" means forward although SDL's own axis points down.
TEST_F(VirtualPadTest, EachControlReachesItsBoundNameWithTheKitsSigns) {
  // Sticks and triggers pass through 16-bit integers, where 0.5 has no exact match (half of 32767
  // is 16383.5), hence the small tolerances.
  const PadCase cases[] = {
      {"lefty", 1, [] { return Input::GetAxis("Joystick Move Y") > 0.99f; }},  // forward
      {"lefty", -0.5f, [] { return std::abs(Input::GetAxis("Joystick Move Y") + 0.5f) < 0.01f; }},
      {"leftx", 1, [] { return Input::GetAxis("Joystick Move X") > 0.99f; }},    // right
      {"righty", 1, [] { return Input::GetAxis("Joystick Look Y") > 0.99f; }},   // up
      {"rightx", -1, [] { return Input::GetAxis("Joystick Look X") < -0.99f; }},  // left
      {"righttrigger", 1, [] { return Input::GetAxisRaw("Xbox R Trigger") > 0.99f; }},
      {"lefttrigger", 0.5f, [] { return std::abs(Input::GetAxisRaw("Xbox L Trigger") - 0.5f) < 0.01f; }},
      {"a", 1, [] { return Input::GetButtonDown("Jump"); }},
      {"b", 1, [] { return Input::GetButtonDown("Crouch"); }},
      {"leftstick", 1, [] { return Input::GetButtonDown("Sprint"); }},
      {"start", 1, [] { return Input::GetButtonDown("Pause"); }},
      {"dpleft", 1, [] { return Input::GetAxis("Xbox Dpad X") == -1; }},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.control << " " << c.value);
    ASSERT_TRUE(pad.Set(c.control, c.value));
    Pump();
    EXPECT_TRUE(c.holds());
    // Back to rest: sticks centred, triggers and buttons let go.
    pad.Set(c.control, 0);
    // Brings the release into the input state before the next case; a control still held would
    // give no new press when set again.
    Pump();
    EXPECT_EQ(Input::GetAxisRaw("Xbox R Trigger"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0);
    EXPECT_FALSE(Input::GetButton("Jump"));
  }
}

// Nothing sets the controls back to 0 here, so the release has to come from the events SDL sends
// for the lost device.
TEST_F(VirtualPadTest, DetachingItLetsGoOfWhatItHeld) {
  pad.Set("a", 1);
  pad.Set("lefty", 1);
  Pump();
  EXPECT_TRUE(Input::GetButton("Jump"));
  // TearDown detaches again after this, so a second call has to do no harm.
  pad.Detach();
  Pump();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0);
}

}  // namespace
