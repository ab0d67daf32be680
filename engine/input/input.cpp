#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct ButtonState {
  bool held = false;      // as seen this frame
  bool down = false;      // went down this frame
  bool up = false;        // went up this frame
  bool target = false;    // latest state from the sources
  bool pressedSince = false;
  bool releasedSince = false;
};

struct AxisState {
  float raw = 0;
  float smoothed = 0;
};

// Smoothed axes move toward the raw value at this many units per second.
constexpr float kAxisSensitivity = 3.0f;

struct State {
  std::unordered_map<std::string, ButtonState> buttons;
  std::unordered_map<std::string, ButtonState> keys;
  std::unordered_map<std::string, AxisState> axes;
};
State& S() {
  static State s;
  return s;
}

void Set(std::unordered_map<std::string, ButtonState>& map, std::string_view name, bool down) {
  ButtonState& b = map[std::string(name)];
  if (down && !b.target) b.pressedSince = true;
  if (!down && b.target) b.releasedSince = true;
  b.target = down;
}

void Advance(std::unordered_map<std::string, ButtonState>& map) {
  for (auto& [name, b] : map) {
    if (!b.held) {
      if (b.pressedSince || b.target) {
        // Down this frame; a release that came in the same gap is kept for next frame.
        b.held = true;
        b.down = true;
        b.up = false;
        b.releasedSince = !b.target;
      } else {
        b.down = b.up = false;
      }
      b.pressedSince = false;
    } else if (b.releasedSince || !b.target) {
      // Up this frame; a press that came in the same gap is kept for next frame.
      b.held = false;
      b.up = true;
      b.down = false;
      b.releasedSince = false;
      b.pressedSince = b.target;
    } else {
      b.down = b.up = false;
    }
  }
}

const ButtonState* Find(const std::unordered_map<std::string, ButtonState>& map, std::string_view name) {
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

void Input::SetButton(std::string_view name, bool down) { Set(S().buttons, name, down); }
void Input::SetKey(std::string_view key, bool down) { Set(S().keys, key, down); }
void Input::SetAxis(std::string_view name, float value) { S().axes[std::string(name)].raw = value; }

bool Input::GetButton(std::string_view n) {
  const ButtonState* b = Find(S().buttons, n);
  return b && b->held;
}
bool Input::GetButtonDown(std::string_view n) {
  const ButtonState* b = Find(S().buttons, n);
  return b && b->down;
}
bool Input::GetButtonUp(std::string_view n) {
  const ButtonState* b = Find(S().buttons, n);
  return b && b->up;
}
bool Input::GetKey(std::string_view n) {
  const ButtonState* b = Find(S().keys, n);
  return b && b->held;
}
bool Input::GetKeyDown(std::string_view n) {
  const ButtonState* b = Find(S().keys, n);
  return b && b->down;
}
bool Input::GetKeyUp(std::string_view n) {
  const ButtonState* b = Find(S().keys, n);
  return b && b->up;
}
float Input::GetAxis(std::string_view n) {
  auto it = S().axes.find(std::string(n));
  return it == S().axes.end() ? 0.0f : it->second.smoothed;
}
float Input::GetAxisRaw(std::string_view n) {
  auto it = S().axes.find(std::string(n));
  return it == S().axes.end() ? 0.0f : it->second.raw;
}

void Input::BeginFrame(float unscaledDelta) {
  State& s = S();
  Advance(s.buttons);
  Advance(s.keys);
  const float step = kAxisSensitivity * unscaledDelta;
  for (auto& [name, a] : s.axes) {
    const float d = a.raw - a.smoothed;
    a.smoothed = std::fabs(d) <= step ? a.raw : a.smoothed + std::copysign(step, d);
  }
}

void Input::Reset() { S() = State(); }

}  // namespace engine
