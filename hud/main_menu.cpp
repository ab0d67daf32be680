#include "hud/main_menu.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "ai/game_type_groups.h"
#include "hud/trace_kinds.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_pivot.h"

namespace game {

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

void Report(const char* op, int value) { engine::trace::Emit(kinds::KitMenu, {{"op", op}, {"value", value}}); }
void Report(const char* op, bool value) { engine::trace::Emit(kinds::KitMenu, {{"op", op}, {"value", value}}); }

engine::GUIStyle ButtonStyle(const engine::Color& text, const engine::Color& hover) {
  engine::GUIStyle s;
  s.normal.textColor = s.active.textColor = text;
  s.hover.textColor = hover;
  return s;
}

}  // namespace

void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& t) {
  ZORN_FIELD(t, FPSPlayerComponent);
  ZORN_FIELD(t, useMainMenu);
  ZORN_FIELD(t, scaleWithScreenSize);
  ZORN_FIELD(t, NpcGroups);
  ZORN_FIELD(t, font);
  ZORN_FIELD(t, GuiTint);
  ZORN_FIELD(t, btnTextColor);
  ZORN_FIELD(t, btnActiveTextColor);
  ZORN_FIELD(t, fontSizeScaled);
  ZORN_FIELD(t, titleFontSizeScaled);
  ZORN_FIELD(t, fontSize);
  ZORN_FIELD(t, titleFontSize);
  ZORN_FIELD(t, menuPosV);
  ZORN_FIELD(t, menuPosH);
  ZORN_FIELD(t, buttonHeight);
  ZORN_FIELD(t, buttonWidth);
  ZORN_FIELD(t, buttonHeightScaled);
  ZORN_FIELD(t, buttonWidthScaled);
  ZORN_FIELD(t, buttonSpacing);
  ZORN_FIELD(t, buttonClickFx);
  ZORN_FIELD(t, invulClickFx);
  ZORN_FIELD(t, giveAllClickFx);
  ZORN_FIELD(t, beepClickFx);
  ZORN_FIELD(t, buttonFxVol);
  ZORN_FIELD(t, invulFxVol);
  ZORN_FIELD(t, giveAllFxVol);
  ZORN_FIELD(t, beepFxVol);
}

void MainMenu::Start() {
  // The main camera of this rig sits below the menu's object.
  CameraControl* cam = gameObject().GetComponentInChildren<CameraControl>(true);
  if (!cam)
    if (engine::Camera* main = engine::Camera::main()) cam = main->gameObject().GetComponent<CameraControl>();
  if (cam && cam->playerObj) FPSPlayerComponent = cam->playerObj->GetComponent<FPSPlayer>();

  auto* source = gameObject().AddComponent<engine::AudioSource>();
  source->spatialBlend = 0;
  source->volume = 1;
  source->playOnAwake = false;
  aSource = source;

  if (FPSPlayer* p = FPSPlayerComponent.get()) hungerThirstActive = p->usePlayerThirst;
  TakeGroups();
  SetEnabled(false);
  ready_ = true;
}

void MainMenu::AdoptLevelGroups() {
  // A rig placed in a level that keeps its groups elsewhere takes the
  // level's own list (the first active one); that component shows the
  // chosen group itself.
  if (auto* groups = world().FindObjectOfType<GameTypeGroups>()) NpcGroups = groups->NpcGroups;
  npcGoupsNull = GroupsMissing();
}

bool MainMenu::GroupsMissing() const { return NpcGroups.size() < 3 || !NpcGroups[0] || !NpcGroups[1] || !NpcGroups[2]; }

void MainMenu::TakeGroups() {
  if (NpcGroups.empty()) {
    AdoptLevelGroups();
    return;
  }
  npcGoupsNull = GroupsMissing();
  if (npcGoupsNull) return;
  for (const engine::Ref<engine::GameObject>& g : NpcGroups) engine::SetActive(g, false);
  const int type = engine::Prefs::GetInt("Game Type", 0);
  if (type >= 0 && type < static_cast<int>(NpcGroups.size())) engine::SetActive(NpcGroups[type], true);
}

void MainMenu::OnEnable() {
  if (!ready_) return;
  if (NpcGroups.empty()) AdoptLevelGroups();  // the level may have woken after the rig
  Report("open", true);
}

void MainMenu::OnDisable() {
  if (ready_) Report("close", false);
}

void MainMenu::PlayButtonFx(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
  engine::AudioSource* s = aSource.get();
  if (!s) return;
  s->volume = volume;
  s->clip = clip;
  s->Play();
}

void MainMenu::Update() {
  if (!resumePress) return;
  resumePress = false;
  if (FPSPlayer* p = FPSPlayerComponent.get()) {
    engine::Time::SetTimeScale(p->menuTime);
    p->paused = false;
    p->menuDisplayed = false;
  }
  SetEnabled(false);
}

void MainMenu::BuildStyles() {
  buttonStyle_ = ButtonStyle(btnTextColor, engine::Color::White());
  greyStyle_ = ButtonStyle(kGrey, kGrey);
  onStyle_ = ButtonStyle(btnActiveTextColor, btnActiveTextColor);
  offStyle_ = greyStyle_;
  titleStyle_ = ButtonStyle(engine::Color::White(), engine::Color::White());
  titleStyle_.alignment = engine::TextAnchor::MiddleCenter;
  engine::GUI::skin().font = font;
  initSyles = true;
}

void MainMenu::Layout() {
  const float sw = static_cast<float>(engine::Application::screenWidth());
  const float sh = static_cast<float>(engine::Application::screenHeight());
  int buttonFont = fontSize, titleFont = titleFontSize;
  if (scaleWithScreenSize) {
    buttonHeightAmt = buttonHeightScaled * sh;
    buttonWidthAmt = buttonWidthScaled * sw;
    buttonFont = static_cast<int>(std::lround(fontSizeScaled * sw));
    titleFont = static_cast<int>(std::lround(titleFontSizeScaled * sw));
  } else {
    buttonHeightAmt = buttonHeight;
    buttonWidthAmt = buttonWidth;
  }
  for (engine::GUIStyle* s : {&buttonStyle_, &greyStyle_, &onStyle_, &offStyle_}) s->fontSize = buttonFont;
  titleStyle_.fontSize = titleFont;
  buttonH = menuPosH * sw - buttonWidthAmt - buttonSpacing / 2;
  buttonV = menuPosV * sh;
}

bool MainMenu::Cell(int row, int column, const char* text, const engine::GUIStyle& style) {
  const float s = buttonSpacing, w = buttonWidthAmt, h = buttonHeightAmt;
  return engine::GUI::Button({buttonH + column * (w + s), buttonV + row * (h + s), w, h}, text, style);
}

void MainMenu::OnGUI() {
  engine::GUI::color = GuiTint;
  if (!initSyles) BuildStyles();
  Layout();
  const float s = buttonSpacing, w = buttonWidthAmt, h = buttonHeightAmt;
  const engine::Rect frame{buttonH - s, buttonV - h - s, 2 * w + 3 * s, 6 * (h + s)};
  engine::GUI::Box(frame);
  engine::GUI::Box({frame.x, frame.y, frame.width, h}, kTitle, titleStyle_);

  FPSPlayer* p = FPSPlayerComponent.get();
  const engine::GUIStyle& typeStyle = npcGoupsNull ? greyStyle_ : buttonStyle_;
  if (Cell(0, 0, "Resume Game", buttonStyle_)) {
    resumePress = true;
    PlayButtonFx(buttonClickFx, buttonFxVol);
    Report("resume", true);
  }
  if (Cell(1, 0, "Restart Map", buttonStyle_)) {
    if (p) p->RestartMap();
    PlayButtonFx(buttonClickFx, buttonFxVol);
    Report("restart", true);
    resumePress = true;
  }
  static constexpr const char* kTypes[] = {"Story Mode", "Faction War", "Wave Survival"};
  for (int type = 0; type < 3; ++type)
    if (Cell(2 + type, 0, kTypes[type], typeStyle)) ChooseGameType(type);

  if (Cell(0, 1, "Give All Weapons", buttonStyle_)) {
    if (p && p->weaponObj)
      if (auto* weapons = p->weaponObj->GetComponent<PlayerWeapons>()) weapons->GiveAllWeaponsAndAmmo();
    PlayButtonFx(giveAllClickFx, giveAllFxVol);
    Report("give_all", true);
  }
  const bool invulnerable = p && p->invulnerable;
  if (Cell(1, 1, "Invulnerable", invulnerable ? onStyle_ : offStyle_) && p) {
    p->invulnerable = !p->invulnerable;
    if (p->invulnerable) PlayButtonFx(invulClickFx, invulFxVol);
    else PlayButtonFx(beepClickFx, beepFxVol);
    Report("invulnerable", p->invulnerable);
  }
  if (Cell(2, 1, "Hunger and Thirst", hungerThirstActive ? onStyle_ : offStyle_) && p) ToggleHungerThirst(*p);
  const WeaponPivot* pivot = gameObject().GetComponentInChildren<WeaponPivot>(true);
  if (Cell(3, 1, "Free Aim Zooming", pivot && pivot->deadzoneZooming ? onStyle_ : offStyle_)) ToggleFreeAim();
  if (Cell(4, 1, "Exit Game", buttonStyle_)) {
    engine::Prefs::SetInt("Game Type", 0);
    PlayButtonFx(buttonClickFx, buttonFxVol);
    Report("exit", 0);
    engine::Application::Quit();
  }
}

void MainMenu::ChooseGameType(int type) {
  if (npcGoupsNull) {
    PlayButtonFx(beepClickFx, beepFxVol);
    Report("refused", type);
    return;
  }
  engine::Prefs::SetInt("Game Type", type);
  if (FPSPlayer* p = FPSPlayerComponent.get()) p->RestartMap();
  PlayButtonFx(buttonClickFx, buttonFxVol);
  Report("game_type", type);
  resumePress = true;
}

void MainMenu::ToggleHungerThirst(FPSPlayer& p) {
  const bool on = !hungerThirstActive;
  p.usePlayerHunger = p.usePlayerThirst = hungerThirstActive = on;
  p.ShowMeterHud(on, on);  // the meters run only while their HUD shows
  if (on) {
    p.UpdateHunger(-p.maxHungerPoints);
    p.UpdateThirst(-p.maxThirstPoints);
    PlayButtonFx(buttonClickFx, buttonFxVol);
  } else {
    PlayButtonFx(beepClickFx, beepFxVol);
  }
  Report("hunger_thirst", on);
}

void MainMenu::ToggleFreeAim() {
  WeaponPivot* pivot = gameObject().GetComponentInChildren<WeaponPivot>(true);
  if (!pivot) {
    PlayButtonFx(beepClickFx, beepFxVol);
    return;
  }
  pivot->ToggleDeadzoneZooming();
  if (pivot->deadzoneZooming) PlayButtonFx(buttonClickFx, buttonFxVol);
  else PlayButtonFx(beepClickFx, beepFxVol);
  if (engine::AudioSource* s = aSource.get()) s->Play();
  Report("free_aim", pivot->deadzoneZooming);
}

}  // namespace game
