#pragma once
// The consent dialog of the first scene: asks once for acceptance of the
// privacy policy and the terms, then opens the splash screen.
//
// First frame: the first child of this object is the dialog. When the
// preference "IsFirsttime" is already non-zero the dialog never shows and
// the splash screen opens at once; otherwise the dialog shows until a button
// is pressed. Yes stores "IsFirsttime" = 1 (nothing ever clears it); No
// stores nothing, so the dialog shows again at the next launch. Both hide
// the dialog and load the scene named by `SplashScreen`.
//
// The two addresses are opened in the external browser; left empty in the
// scene they come from the build settings.
#include <string>

#include "engine/core/component.h"

namespace game {

class ConsentScript : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ConsentScript";
  static constexpr const char* kPrefKey = "IsFirsttime";
  static void Reflect(engine::TypeBuilder<ConsentScript>& t);

  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  std::string SplashScreen = "SplashScreen";
  engine::Ref<engine::GameObject> dialog;

  void Start() override;
  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();
};

}  // namespace game
