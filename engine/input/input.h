#pragma once
// Input state by name: virtual buttons and axes (the touch-control kit, the
// desktop bindings, the script runner all feed these) and keyboard keys.
// Button edges are per frame: a press and release that both happen between
// two frames still give one went-down frame and one went-up frame.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Input {
 public:
  // Sources (script runner, window events, on-screen controls).
  static void SetButton(std::string_view name, bool down);
  static void SetAxis(std::string_view name, float value);
  static void SetKey(std::string_view key, bool down);

  // Queries.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  // Called by the world once per frame, before any component reads input.
  static void BeginFrame(float unscaledDelta);
  static void Reset();
};

}  // namespace engine
