// Animation clips and animator controllers read from any bytes: the first
// byte picks the reader, the rest is the file. Any input gives an asset or
// one short error naming the file, and a controller that reads is usable.
#include <cstdio>
#include <cstdlib>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/services/application.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzzsupport::QuietLog();
    // Clips named by a controller are looked up in the shipped assets.
    engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string_view text = fuzzsupport::Text(data + 1, size - 1);
  std::string why;
  if (data[0] & 1) {
    const auto c = engine::AnimatorController::FromText("animators/Fuzz.json", text, why);
    if (!c) {
      FUZZ_CHECK(why.find("Fuzz.json") != std::string::npos && why.size() < 1000);
      return 0;
    }
    FUZZ_CHECK(!c->states.empty());
    FUZZ_CHECK(c->defaultState >= 0 && c->defaultState < static_cast<int>(c->states.size()));
    for (const auto& t : c->transitions) FUZZ_CHECK(t.to >= 0 && t.to < static_cast<int>(c->states.size()));
  } else {
    const auto clip = engine::AnimationClip::FromText("animations/Fuzz.json", text, why);
    if (!clip) FUZZ_CHECK(why.find("Fuzz.json") != std::string::npos && why.size() < 1000);
  }
  return 0;
}
