#pragma once
// The kit's in-game menu, drawn with the immediate-mode GUI while enabled.
// It sits on the camera object above the main camera; the player's menu key
// enables it (and freezes time), and "Resume Game", "Restart Map" and the
// game-type buttons disable it again. Two columns of five buttons under a
// title: resume, restart and the three game types ("Game Type" preference:
// 0 story, 1 faction war, 2 wave survival; it decides which NPC group the
// scene shows next time it starts) on the left; give-all, invulnerable,
// hunger and thirst, free-aim zooming and exit on the right.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/gui/gui.h"
#include "engine/math/types.h"
#include "player/kit_menu.h"

namespace engine {
struct AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class FPSPlayer;

// Scene tuning of the menu (sizes in pixels or fractions of the screen).
struct MainMenuTuning {
  bool scaleWithScreenSize = true;  // size buttons and fonts from the screen
  std::vector<engine::Ref<engine::GameObject>> NpcGroups;  // one per game type
  std::shared_ptr<const engine::Font> font;
  engine::Color GuiTint = engine::Color::White();
  engine::Color btnTextColor = engine::Color::White();
  engine::Color btnActiveTextColor{0.4f, 1, 0.4f, 1};
  float fontSizeScaled = 0.025f;       // of the screen width
  float titleFontSizeScaled = 0.025f;  // of the screen width
  int fontSize = 14, titleFontSize = 14;
  float menuPosV = 0.3f, menuPosH = 0.5f;  // of the screen height and width
  float buttonHeight = 40, buttonWidth = 240;
  float buttonHeightScaled = 0.075f, buttonWidthScaled = 0.31f;
  float buttonSpacing = 10;
  std::shared_ptr<const engine::AudioClip> buttonClickFx, invulClickFx, giveAllClickFx, beepClickFx;
  float buttonFxVol = 1, invulFxVol = 1, giveAllFxVol = 1, beepFxVol = 1;
};

class MainMenu : public engine::Component, public KitMenuLink, public MainMenuTuning {
 public:
  static constexpr const char* kTypeName = "MainMenu";
  static void Reflect(engine::TypeBuilder<MainMenu>& t);

  static constexpr const char* kTitle = "Ironvale - Main Menu";

  engine::Ref<FPSPlayer> FPSPlayerComponent;
  bool initSyles = false;
  float buttonHeightAmt = 0, buttonWidthAmt = 0;
  float buttonV = 0, buttonH = 0;
  bool resumePress = false;
  engine::Ref<engine::AudioSource> aSource;
  bool npcGoupsNull = false;
  bool hungerThirstActive = false;

  void PlayButtonFx(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;

 private:
  void TakeGroups();
  void AdoptLevelGroups();
  bool GroupsMissing() const;
  void BuildStyles();
  void Layout();
  bool Cell(int row, int column, const char* text, const engine::GUIStyle& style);
  void ChooseGameType(int type);
  void ToggleHungerThirst(FPSPlayer& p);
  void ToggleFreeAim();

  bool ready_ = false;  // past the first frame, when the menu hides itself
  engine::GUIStyle buttonStyle_, greyStyle_, onStyle_, offStyle_, titleStyle_;
};

}  // namespace game
