/*
 * Runs the waves as a loop of coroutines. Start finds the HUD lines and launches StartWave, which
 * has BeginWave load the next wave into the held spawners, calls WarmupFrame each frame until the
 * countdown has let them go, and hands the label to FadeWarmup. The loop closes from outside, when
 * the spawner whose NPC died last launches StartWave again. The steps share `countDown`, the label
 * colours and the `fxPlayed` latches, and `sequence_` tells an older run that a newer one has
 * taken over.
 */
#include "ai/wave_manager.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "ai/npc_spawner.h"
#include "ai/trace_kinds.h"
#include "ai/warmup_text.h"
#include "ai/wave_text.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "player/fps_player.h"
#include "player/main_player.h"

namespace game {

void MultiDimensionalInt::Reflect(engine::StructBuilder<MultiDimensionalInt>& s) {
  ZORN_FIELD(s, NpcCounts);
  ZORN_FIELD(s, NpcLoads);
  ZORN_FIELD(s, NpcDelay);
  ZORN_FIELD(s, NpcTypes);
}

void WaveManager::Reflect(engine::TypeBuilder<WaveManager>& t) {
  ZORN_FIELD(t, NpcSpawners);
  ZORN_FIELD(t, waves);
  ZORN_FIELD(t, warmupTime);
  ZORN_FIELD(t, waveStartFx);
  ZORN_FIELD(t, waveEndFx);
  // Scene files spell these four with a capital, unlike the members, so the names are given by
  // hand.
  t.field("WaveText", &WaveManager::waveText)
      .field("WaveTextShadow", &WaveManager::waveTextShadow)
      .field("WarmupText", &WaveManager::warmupText)
      .field("WarmupTextShadow", &WaveManager::warmupTextShadow);
}

// An empty result means the fields pass. Longer lists are accepted, and the first wave with a
// short one ends the check: three spawners and two delays in wave 2 report wave 2.
std::string WaveManager::CheckFields() const {
  if (waves.empty()) return "no waves: a wave manager needs at least one";
  for (size_t w = 0; w < waves.size(); ++w) {
    const MultiDimensionalInt& wave = waves[w];
    const size_t need = NpcSpawners.size();
    if (wave.NpcCounts.size() < need || wave.NpcLoads.size() < need || wave.NpcDelay.size() < need ||
        wave.NpcTypes.size() < need)
      return "wave " + std::to_string(w + 1) + " has fewer entries than the " + std::to_string(need) +
             " spawners (NpcCounts, NpcLoads, NpcDelay and NpcTypes need one each)";
  }
  return {};
}

float WaveManager::Now() const { return static_cast<float>(world().time().time); }

namespace {
engine::Text* LabelOf(WarmupText* t) { return t ? t->gameObject().GetComponent<engine::Text>() : nullptr; }
// A missing label or rectangle gives (0, 0) here and is ignored by SetAnchored, so callers need no
// checks of their own.
engine::Vector2 AnchoredOf(engine::Text* label) {
  const auto* r = label ? label->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  return r ? r->anchoredPosition : engine::Vector2(0, 0);
}
void SetAnchored(engine::Text* label, const engine::Vector2& p) {
  if (auto* r = label ? label->gameObject().GetComponent<engine::RectTransform>() : nullptr) r->anchoredPosition = p;
}
}  // namespace

namespace {
// The player's own HUD line of type T, when it has one.
template <class T>
void TakeLine(engine::Ref<T>& line, const engine::Ref<engine::GameObject>& playerLine) {
  if (engine::GameObject* o = playerLine.get())
    if (T* t = o->GetComponent<T>()) line = t;
}
}  // namespace

void WaveManager::Start() {
  if (engine::GameObject* player = FindMainPlayer(world())) FPSPlayerComponent = player->GetComponent<FPSPlayer>();
  // Comes before the lines are switched on and their labels looked up, since it may replace the
  // scene's lines with the player's.
  if (const FPSPlayer* p = FPSPlayerComponent.get()) {
    TakeLine(waveText, p->waveText);
    TakeLine(waveTextShadow, p->waveTextShadow);
    TakeLine(warmupText, p->warmupText);
    TakeLine(warmupTextShadow, p->warmupTextShadow);
  }
  // The lines show while a wave manager runs (the scene keeps them hidden).
  for (engine::Component* line : std::initializer_list<engine::Component*>{
           waveText.get(), waveTextShadow.get(), warmupText.get(), warmupTextShadow.get()})
    if (line) line->gameObject().SetActive(true);
  asource = gameObject().AddComponent<engine::AudioSource>();
  asource->spatialBlend = 0;
  asource->playOnAwake = false;
  ShowWave();
  ShowRemaining();
  // The line's own colour is kept here. Later steps change only its alpha: BeginWave sets it to 1
  // and FadeWarmup lowers it.
  if (WarmupText* t = warmupText.get()) tempColor = t->textColor;
  if (WarmupText* t = warmupTextShadow.get()) tempColor2 = t->textColor;
  ShowCountDown();
  WarmupUIText1 = LabelOf(warmupText.get());
  WarmupUIText2 = LabelOf(warmupTextShadow.get());
  // The Orig pair stays fixed while FadeWarmup moves the other pair, so PlaceLabels can bring the
  // labels back.
  warmupTextPos1Orig = warmupTextPos1 = AnchoredOf(WarmupUIText1.get());
  warmupTextPos2Orig = warmupTextPos2 = AnchoredOf(WarmupUIText2.get());
  StartRoutine("StartWave", StartWave(this));
}

void WaveManager::FixedUpdate() {
  // Kills are counted from outside, so the difference is polled: 8 to spawn and 3 killed shows 5.
  if (shownRemaining_ != NpcsToSpawn - killedNpcs) ShowRemaining();
}

void WaveManager::ShowWave() {
  for (WaveText* t : {waveText.get(), waveTextShadow.get()})
    if (t) t->waveGui = waveNumber;
}

void WaveManager::ShowRemaining() {
  shownRemaining_ = NpcsToSpawn - killedNpcs;
  for (WaveText* t : {waveText.get(), waveTextShadow.get()})
    if (t) t->waveGui2 = shownRemaining_;
  // The wave number is still 0 when Start calls this, so that first display leaves no trace.
  if (waveNumber > 0 && engine::trace::On())
    engine::trace::Emit(kinds::WaveRemaining, {{"wave", waveNumber}, {"remaining", shownRemaining_}});
}

void WaveManager::ShowCountDown() {
  for (WarmupText* t : {warmupText.get(), warmupTextShadow.get()})
    if (t) t->warmupGui = countDown;
}

// A null pointer leaves that flag as it is, so a caller can change one without knowing the other.
void WaveManager::SetWarmupFlags(bool* waveBegins, bool* waveComplete) {
  for (WarmupText* t : {warmupText.get(), warmupTextShadow.get()}) {
    if (!t) continue;
    if (waveBegins) t->waveBegins = *waveBegins;
    if (waveComplete) t->waveComplete = *waveComplete;
  }
}

void WaveManager::PlaceLabels() {
  warmupTextPos1 = warmupTextPos1Orig;
  warmupTextPos2 = warmupTextPos2Orig;
  SetAnchored(WarmupUIText1.get(), warmupTextPos1);
  SetAnchored(WarmupUIText2.get(), warmupTextPos2);
}

void WaveManager::BeginWave() {
  // A wave can end while the last one's release is still on screen: that
  // run has stopped, and this one starts from a clean slate.
  StopRoutine("FadeWarmup");
  // Arms the release in WarmupFrame again.
  fxPlayed = false;
  countDown = warmupTime;
  ShowCountDown();
  killedNpcs = 0;
  NpcsToSpawn = 0;

  // Kept for the trace below, as the number moves on next.
  const int completed = waveNumber;
  const int count = static_cast<int>(waves.size());
  // With three waves the number goes 0, 1, 2, 3, then back to 1 with `lastWave` set. A number
  // beyond the list also returns to 1, but without that flag.
  if (waveNumber > count) {
    waveNumber = 1;
  } else if (waveNumber < count) {
    waveNumber += 1;
  } else {
    lastWave = true;
    waveNumber = 1;
  }
  // `lastWave` is cleared further down, before the release trace needs it, so its value is saved
  // here.
  restarted_ = lastWave;
  ShowWave();

  tempColor.a = 1;
  tempColor2.a = 1;
  bool no = false, yes = true;
  SetWarmupFlags(&no, nullptr);

  // The very first wave skips this block, and its `startTime` of -512 lets the countdown run at
  // once. A restarted list also has number 1, so `lastWave` tells the two apart.
  if (waveNumber > 1 || lastWave) {
    startTime = Now();
    SetWarmupFlags(nullptr, &yes);
    if (engine::trace::On())
      engine::trace::Emit(kinds::WaveComplete, {{"wave", completed}, {"next", waveNumber}, {"restart", lastWave}});
    // Sound and bullet time come once per finished wave: `fxPlayed2` stays set until the next
    // release clears it.
    if (waveEndFx && !fxPlayed2) {
      if (engine::AudioSource* s = asource.get()) s->PlayOneShot(waveEndFx, 1);
      if (FPSPlayer* p = FPSPlayerComponent.get()) p->ActivateBulletTime(1);
      fxPlayed2 = true;
    }
    lastWave = false;
  }

  if (waveNumber < 1 || waveNumber > count) return;  // no waves: a content error
  const MultiDimensionalInt& w = waves[waveNumber - 1];
  for (size_t i = 0; i < NpcSpawners.size(); ++i) {
    NPCSpawner* s = NpcSpawners[i].get();
    if (!s) continue;
    // An index beyond a wave's list takes the fallback, so a spawner without a count makes no
    // NPCs.
    const auto at = [i](const auto& list, auto fallback) { return i < list.size() ? list[i] : fallback; };
    s->NPCTemplate = at(w.NpcTypes, engine::Ref<engine::GameObject>());
    s->NpcsToSpawn = at(w.NpcCounts, 0);
    s->maxActiveNpcs = at(w.NpcLoads, 0);
    s->spawnDelay = at(w.NpcDelay, 30.0f);
    // The total that the kills are measured against. Empty spawner references were skipped above
    // and add nothing to it.
    NpcsToSpawn += s->NpcsToSpawn;
    // Holds the spawner while its new limits are set and the countdown runs; WarmupFrame lets it
    // go.
    s->pauseSpawning = true;
    s->spawnedNpcAmt = 0;
    s->huntPlayer = true;
    s->unlimitedSpawning = false;
  }
  warmupShown_ = false;
}

void WaveManager::WarmupFrame() {
  PlaceLabels();
  // Holds the countdown for 3 seconds after a finished wave, which keeps "WAVE COMPLETE" on
  // screen.
  if (Now() > startTime + 3) {
    bool no = false;
    SetWarmupFlags(nullptr, &no);
    countDown -= world().time().deltaTime;
    ShowCountDown();
    if (!warmupShown_) {
      warmupShown_ = true;
      if (engine::trace::On())
        engine::trace::Emit(kinds::WaveWarmup, {{"wave", waveNumber}, {"seconds", countDown}});
    }
  }
  for (auto [label, color] : {std::pair{WarmupUIText1.get(), tempColor}, std::pair{WarmupUIText2.get(), tempColor2}})
    if (label) {
      label->SetEnabled(true);
      label->color = color;
    }
  // The spawners go as the countdown ends, with or without a start sound.
  if (countDown <= 0 && !fxPlayed) {
    for (const engine::Ref<NPCSpawner>& s : NpcSpawners)
      if (NPCSpawner* spawner = s.get()) spawner->pauseSpawning = false;
    bool yes = true;
    SetWarmupFlags(&yes, nullptr);
    // The count goes on below zero for some frames, and this latch keeps them from releasing the
    // wave again.
    fxPlayed = true;
    fxPlayed2 = false;
    if (waveStartFx)
      if (engine::AudioSource* s = asource.get()) s->PlayOneShot(waveStartFx, 1);
    if (engine::trace::On())
      engine::trace::Emit(kinds::WaveStarted,
                          {{"wave", waveNumber}, {"npcs", NpcsToSpawn}, {"restart", restarted_}});
  }
}

engine::Routine WaveManager::StartWave(engine::Ref<WaveManager> manager) {
  WaveManager* m = manager.get();
  if (!m) co_return;
  // Taking a new number makes any older run stop at its next check.
  const int run = ++m->sequence_;
  m->BeginWave();
  while (true) {
    // Looked up anew after each wait, because the manager can be destroyed while the routine
    // sleeps.
    m = manager.get();
    if (!m || m->sequence_ != run) co_return;  // gone, or a newer wave took over
    // Running on to -2.75 keeps "INCOMING WAVE" up for about that many seconds after the release
    // at 0.
    if (m->countDown <= -2.75f) break;
    m->WarmupFrame();
    co_await engine::NextFrame();
  }
  // Started under the name that BeginWave stops, so a new wave can cut the fade short.
  m->StartRoutine("FadeWarmup", m->FadeWarmup());
  m->fxPlayed = false;
}

engine::Routine WaveManager::FadeWarmup() {
  while (true) {
    const float dt = world().time().deltaTime;
    // From an alpha of 1 the fade takes about one second, in which the label sinks some 9 units.
    tempColor.a -= dt;
    tempColor2.a -= dt;
    warmupTextPos1.y -= 9 * dt;
    warmupTextPos2.y -= 9 * dt;
    for (auto [label, color, pos] : {std::tuple{WarmupUIText1.get(), tempColor, warmupTextPos1},
                                     std::tuple{WarmupUIText2.get(), tempColor2, warmupTextPos2}})
      if (label) {
        label->color = color;
        SetAnchored(label, pos);
      }
    if (tempColor.a <= 0 && tempColor2.a <= 0) {
      for (engine::Text* label : {WarmupUIText1.get(), WarmupUIText2.get()})
        if (label) label->SetEnabled(false);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
