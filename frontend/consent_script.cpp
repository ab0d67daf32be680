/*
 * Decides from one stored integer whether to show a panel or go straight on to the next scene.
 * Start looks up the panel and reads the preference, then waits for a button or leaves through No.
 * No is the common exit: Yes stores the acceptance and then calls it. The two policy methods only
 * open an address and leave the dialog as it is.
 */
#include "frontend/consent_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "frontend/build_settings.h"
#include "frontend/screen_trace.h"

namespace game {

void ConsentScript::Reflect(engine::TypeBuilder<ConsentScript>& t) {
  ZORN_FIELD(t, PrivacyPolicyLink);
  ZORN_FIELD(t, TermConditionsLink);
  ZORN_FIELD(t, SplashScreen);
  t.message("Yes", &ConsentScript::Yes);
  t.message("No", &ConsentScript::No);
  t.message("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
  t.message("openTermPolicy", &ConsentScript::openTermPolicy);
}

void ConsentScript::Start() {
  TraceScreenOpened(*this);
  const engine::Transform& self = transform();
  dialog = self.childCount() > 0 ? &self.GetChild(0)->gameObject() : nullptr;
  if (!dialog)
    engine::Log::Warning("ConsentScript on \"" + gameObject().Path() + "\": no dialog (the object has no child)");
  if (engine::Prefs::GetInt(kPrefKey, 0) != 0) {
    // No is used here just to leave. The return after it keeps the dialog from being activated
    // once the scene change has been requested.
    No();
    return;
  }
  engine::SetActive(dialog, true);
}

void ConsentScript::Yes() {
  engine::Prefs::SetInt(kPrefKey, 1);
  No();
}

void ConsentScript::No() {
  engine::SetActive(dialog, false);
  engine::SceneManager::Of(world()).LoadScene(SplashScreen);
}

void ConsentScript::openPrivacyPolicy() {
  // A link set in the scene wins over the build settings. If both are empty, OpenAddress logs a
  // warning and opens nothing.
  OpenAddress(PrivacyPolicyLink.empty() ? BuildSettings::Get().privacyPolicy : PrivacyPolicyLink, "the privacy policy");
}

void ConsentScript::openTermPolicy() {
  OpenAddress(TermConditionsLink.empty() ? BuildSettings::Get().terms : TermConditionsLink, "the terms");
}

}  // namespace game
