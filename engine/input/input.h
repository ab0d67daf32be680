#pragma once
// The input kit: named virtual buttons, axes and keyboard keys, fed by the
// on-screen controls, the desktop keys and mouse, a game pad and the run
// script, and read by name. Process-wide, like the window it stands for.
//
// Names and their sources come from the input configuration (bindings.h,
// assets/input/bindings.json), loaded once at start. Before any configuration
// is loaded the kit takes any name from the script calls (SetButton, SetAxis,
// SetKey) as it comes, so tests can drive it without a file. Once one is
// loaded, only its names exist: a script action or a query on a name it does
// not define logs one warning per name and does nothing.
//
// Frames: the world calls BeginFrame once per frame before any component
// runs; every query then answers for that frame.
// - A button (or key) is held in a frame when any of its sources was down at
//   BeginFrame, or went down since the previous frame. It went down in the
//   first held frame and went up in the first frame after. A press and
//   release that both fall between two frames still give one went-down frame
//   (held) and one went-up frame (not held), in two consecutive frames; a
//   release and new press between two frames give an up frame, then a down
//   frame.
// - An axis' raw value is the clamped sum of its sources at BeginFrame
//   (mouse motion: the motion since the previous frame). The smoothed value
//   moves toward it at the axis' rate, in units per second of unscaled time
//   (default 3, so a key takes a third of a second to reach full; rate 0
//   follows at once), and lands on it exactly.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/input/bindings.h"

namespace engine {

// Hears what is fed into the kit by name or by source, as it is fed (a run's
// recorder). Sources are reported only when some name is bound to them.
class InputListener {
 public:
  enum class Call { Button, Axis, Key, Source };
  virtual void Heard(Call call, std::string_view name, float value) = 0;

 protected:
  ~InputListener() = default;
};

class Input {
 public:
  // ---- configuration ----
  static constexpr const char* kBindingsAsset = "input/bindings.json";
  // Loads a configuration file; on failure logs the error (also returned in
  // `error`) and keeps the configuration it had.
  static bool LoadBindings(const std::filesystem::path& file, std::string* error = nullptr);
  // assets/input/bindings.json under the assets folder (the executable's start).
  static bool LoadDefaultBindings(std::string* error = nullptr);
  static void UseBindings(const BindingSet& set);
  static bool hasBindings();
  static bool IsDefined(std::string_view name);
  // A name of the bindings' `keys` list ("Escape").
  static bool IsKey(std::string_view name);

  // ---- the run script's actions ----
  static void SetButton(std::string_view name, bool down);
  static void SetAxis(std::string_view name, float value);
  static void SetKey(std::string_view key, bool down);

  // ---- devices and on-screen controls, by source id ("key:W", "touch:Fire") ----
  // A button source is down at 0.5 or more; an axis source gives its value.
  // Delta sources ("mouse:x") add each value to the motion of this frame.
  // Ids no name is bound to are ignored.
  static void SetSource(std::string_view id, float value);
  // Lets go of every source of a device ("key", "mouse", "pad", "touch"):
  // focus lost, pad unplugged.
  static void ReleaseDevice(std::string_view device);
  static bool IsSourceBound(std::string_view id);
  // The one listener (nullptr: none). It must outlive its time as listener.
  static void SetListener(InputListener* listener);

  // ---- queries ----
  static bool GetButton(std::string_view name);      // held this frame
  static bool GetButtonDown(std::string_view name);  // went down this frame
  static bool GetButtonUp(std::string_view name);    // went up this frame
  static float GetAxis(std::string_view name);       // smoothed
  static float GetAxisRaw(std::string_view name);
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  // Called by the world once per frame, before any component reads input.
  static void BeginFrame(float unscaledDelta);
  // Forgets everything, the configuration too.
  static void Reset();
};

}  // namespace engine
