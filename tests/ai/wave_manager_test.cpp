// Waves: the countdown with the spawners held, a 2 + 3 wave counted down to
// "WAVE COMPLETE" and the next warm-up, the list starting over after its
// last wave with the message, the sound and slow motion, wave lists that
// do not fit their spawners, the warm-up line's rounding,
// and kills while the manager is off.
#include <nlohmann/json.hpp>

#include <string>

#include "ai/warmup_text.h"
#include "ai/wave_manager.h"
#include "ai/wave_text.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "player/fps_player.h"
#include "spawn_world.h"
#include "support/temp_assets.h"

using namespace engine;
using game::AI;
using game::NPCSpawner;
using game::WaveManager;

namespace {

// Plays waves through a WaveManager and two spawners in simulated frames, and judges them by the
// screen lines, the public fields and the run trace. A fixture test calls Make before it lets time
// pass, because that call links manager, spawners, lines and sounds. KillNext then stands in for
// the player's shooting and returns the time of the death, from which later moments are measured.
// The remaining tests need no fixture: one sets the fields of a WarmupText by hand, the other
// loads scenes that must be refused.
struct Waves : zorn_test::SpawnWorld {
  WaveManager* manager = nullptr;
  NPCSpawner* left = nullptr;
  NPCSpawner* right = nullptr;
  Text* waveLine = nullptr;
  Text* warmupLine = nullptr;
  game::FPSPlayer* vitals = nullptr;
  std::shared_ptr<const AudioClip> endFx = AudioClip::Make("Wave End", 1);
  std::shared_ptr<const AudioClip> startFx = AudioClip::Make("Wave Start", 1);

  // T is the component that writes the line and the Text beside it holds the words. Make reaches
  // that Text through T's GetComponent, so both must sit on the same object.
  template <class T>
  T* Line(const std::string& name, float y) {
    GameObject* o = w.CreateObject(name);
    o->AddComponent<RectTransform>()->anchoredPosition = {0, y};
    o->AddComponent<Text>();
    return o->AddComponent<T>();
  }
  // `waves` of {left count, right count}; two NPCs at a time each, 1 s apart.
  void Make(const std::vector<std::pair<int, int>>& waves) {
    vitals = player->AddComponent<game::FPSPlayer>();
    left = Spawner("Left Gate", {-5, 0, 5});
    right = Spawner("Right Gate", {5, 0, 5});
    manager = w.CreateObject("Waves")->AddComponent<WaveManager>();
    // The links run both ways: the manager lists its spawners, and each spawner points back at the
    // manager.
    manager->NpcSpawners = {left, right};
    left->waveManager = right->waveManager = manager;
    // The lists in a wave run parallel to NpcSpawners, entry 0 for the left gate and entry 1 for
    // the right. {2, 3} thus makes 2 NPCs on the left and 3 on the right, 5 in the wave.
    for (auto [a, b] : waves)
      manager->waves.push_back({{a, b}, {2, 2}, {1, 1}, {soldier, soldier}});
    manager->waveStartFx = startFx;
    manager->waveEndFx = endFx;
    manager->waveText = Line<game::WaveText>("Wave", 300);
    manager->waveTextShadow = Line<game::WaveText>("Wave Shadow", 298);
    manager->warmupText = Line<game::WarmupText>("Warmup", 200);
    manager->warmupTextShadow = Line<game::WarmupText>("Warmup Shadow", 198);
    waveLine = manager->waveText->GetComponent<Text>();
    warmupLine = manager->warmupText->GetComponent<Text>();
  }
  int Alive() const { return static_cast<int>(left->Npcs.size() + right->Npcs.size()); }
  // Kills the next NPC to come out; the time of its death.
  float KillNext() {
    // Both gates can be empty for a moment while NPCs of the wave are still to come, so this waits
    // instead of expecting one at once.
    EXPECT_TRUE(RunUntil([&] { return Alive() > 0; }, 10));
    // The right gate is used only when the left has nobody out.
    Kill((left->Npcs.empty() ? right : left)->Npcs.front().get());
    return Now();
  }
};

TEST_F(Waves, ATwoPlusThreeWaveCountsDownToWaveCompleteAndTheNextWarmup) {
  Make({{2, 3}, {1, 1}});
  RunFor(1);
  EXPECT_EQ(waveLine->text, "Wave 1 - Remaining : 5");
  EXPECT_EQ(warmupLine->text, "Warmup Time : 29");
  // 1 + 28.5 = 29.5 s, half a second short of the 30 s warm-up, so the gates must still be held.
  // The 2 s wait further down then covers the moment they open.
  RunFor(28.5f);
  EXPECT_EQ(Alive(), 0) << "held through the countdown";
  EXPECT_TRUE(left->pauseSpawning && right->pauseSpawning);
  EXPECT_TRUE(RunUntil([&] { return Alive() > 0; }, 2));
  EXPECT_TRUE(left->huntPlayer && !left->unlimitedSpawning) << "wave NPCs hunt";
  // RunUntil stops as soon as the first NPC is out, so the line gets one more frame before it is
  // read.
  w.Frame(kFrame);
  EXPECT_EQ(warmupLine->text, "INCOMING WAVE");
  float last = 0;
  // Five kills for 2 + 3 NPCs. The 0.1 s after each lets frames pass in which the death is counted
  // and the lines are rewritten.
  for (int i = 0; i < 5; ++i) {
    last = KillNext();
    RunFor(0.1f);
  }
  EXPECT_EQ(warmupLine->text, "WAVE COMPLETE");
  // The wave line is already on wave 2, with 1 + 1 NPCs, while the warm-up line still shows the
  // message for wave 1.
  EXPECT_EQ(waveLine->text, "Wave 2 - Remaining : 2");
  // Slow motion follows the last death: the message's 3 s are game time.
  EXPECT_TRUE(RunUntil([&] { return warmupLine->text != "WAVE COMPLETE"; }, 20));
  EXPECT_NEAR(Now(), last + 3, 2 * kFrame) << "3 s of it";
  // The new countdown shows its full 30 s here, so the 3 s of the message are not taken out of it.
  EXPECT_EQ(warmupLine->text, "Warmup Time : 30");
  EXPECT_EQ(Alive(), 0);

  std::vector<int> remaining;
  for (const auto& l : Lines("wave_remaining")) remaining.push_back(l["remaining"]);
  // The fifth death starts the next wave at once: its 2 replace the 0.
  EXPECT_EQ(remaining, (std::vector<int>{5, 4, 3, 2, 1, 2}));
  const auto trace = testsupport::ReadTrace(runTrace.path());
  const auto started = testsupport::OfKind(trace, "wave_started");
  // A wrong count ends the test here, before started[0] is read from a list that may be empty.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["wave"], 1);
  EXPECT_EQ(started[0]["npcs"], 5);
  EXPECT_NEAR(started[0]["t"].get<float>(), 30, 2 * kFrame) << "after the 30 s warm-up";
  const auto complete = testsupport::OfKind(trace, "wave_complete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0]["wave"], 1);
  EXPECT_EQ(complete[0]["next"], 2);
  EXPECT_NEAR(complete[0]["t"].get<float>(), last, 2 * kFrame);
  const auto warmups = testsupport::OfKind(trace, "wave_warmup");
  // One warm-up before each wave: entry 0 belongs to wave 1, entry 1 to wave 2.
  ASSERT_EQ(warmups.size(), 2u);
  EXPECT_EQ(warmups[1]["wave"], 2);
  EXPECT_NEAR(warmups[1]["seconds"].get<float>(), 30, 2 * kFrame);
}

TEST_F(Waves, AfterTheLastWaveTheListStartsOverWithTheMessageAndTheSound) {
  // One wave with one NPC, so a single death ends both the wave and the list.
  Make({{1, 0}});
  EXPECT_TRUE(RunUntil([&] { return Alive() > 0; }, 31));
  const float death = KillNext();
  RunFor(0.1f);
  EXPECT_EQ(warmupLine->text, "WAVE COMPLETE");
  EXPECT_EQ(waveLine->text, "Wave 1 - Remaining : 1");
  EXPECT_FALSE(manager->lastWave) << "cleared once the message is up";
  EXPECT_TRUE(vitals->bulletTimeActive) << "a second of slow motion";
  EXPECT_TRUE(RunUntil([&] { return !vitals->bulletTimeActive; }, 10));
  // Measured from the death, with a wider margin than the frame-exact checks.
  EXPECT_NEAR(Now(), death + 1, 0.15f);
  EXPECT_TRUE(RunUntil([&] { return Alive() > 0; }, 40)) << "wave 1 again";
  // 3 s of message and 30 s of warm-up after the death. The slow motion adds nothing, as these are
  // seconds of game time.
  EXPECT_NEAR(Now(), death + 3 + 30, 0.1f);

  const auto trace = testsupport::ReadTrace(runTrace.path());
  const auto complete = testsupport::OfKind(trace, "wave_complete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0]["next"], 1);
  EXPECT_EQ(complete[0]["restart"], true);
  const auto started = testsupport::OfKind(trace, "wave_started");
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1]["wave"], 1);
  EXPECT_EQ(started[1]["restart"], true);
  // Each comparison adds 1 when it holds. Wave 1 started twice but was finished once, hence two
  // start sounds and one end sound.
  int ends = 0, starts = 0;
  for (const auto& l : testsupport::OfKind(trace, "sound")) {
    ends += l["clip"] == "Wave End";
    starts += l["clip"] == "Wave Start";
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(starts, 2);
}

TEST_F(Waves, KillsWhileTheManagerIsOffAreNotCounted) {
  Make({{2, 0}});
  EXPECT_TRUE(RunUntil([&] { return Alive() > 0; }, 31));
  manager->SetEnabled(false);
  KillNext();
  // No frame passes between the kill and this line. The later count of 1 shows that the first
  // death is not made up for once the manager is on again.
  manager->SetEnabled(true);
  EXPECT_EQ(manager->killedNpcs, 0);
  KillNext();
  RunFor(0.1f);
  EXPECT_EQ(manager->killedNpcs, 1);
  // 2 - 1 = 1: the line goes by counted kills, so it still shows one NPC although both are dead.
  EXPECT_EQ(waveLine->text, "Wave 1 - Remaining : 1");
}

// 2.5 and 3.5 are exact as floats and so true ties: they go to 2 and 4, where rounding halves up
// would give 3 and 4. The flags replace the number, and with both set the completed wave wins over
// the beginning one.
TEST(WarmupLine, RoundsHalvesToTheEvenNeighbourAndNamesTheMoments) {
  struct Case {
    float seconds;
    bool begins, complete;
    const char* line;
  } cases[] = {
      {2.5f, false, false, "Warmup Time : 2"},    {3.5f, false, false, "Warmup Time : 4"},
      {29.99f, false, false, "Warmup Time : 30"}, {0.4f, false, false, "Warmup Time : 0"},
      {-1.5f, true, false, "INCOMING WAVE"},      {30, false, true, "WAVE COMPLETE"},
      {30, true, true, "WAVE COMPLETE"},
  };
  World w;
  GameObject* o = w.CreateObject("Warmup");
  Text* label = o->AddComponent<Text>();
  auto* warmup = o->AddComponent<game::WarmupText>();
  for (const Case& c : cases) {
    // All three fields are set for each case, so nothing carries over from the one before.
    warmup->warmupGui = c.seconds;
    warmup->waveBegins = c.begins;
    warmup->waveComplete = c.complete;
    w.Frame(1.0f / 60);
    EXPECT_EQ(label->text, c.line) << c.seconds;
  }
}

}  // namespace

namespace {

// In the second case only the NpcTypes of the second wave is short, with 1 entry for 2 spawners.
// One short list is enough to refuse the scene, and the message counts waves from 1.
TEST(WaveContent, AnEmptyListOrAShortWaveIsRefusedWhenTheSceneLoads) {
  struct Case {
    const char* what;
    const char* waves;
    const char* error;
  } cases[] = {
      {"no waves", "[]", "no waves: a wave manager needs at least one"},
      {"a short wave",
       R"([{"NpcCounts": [1, 1], "NpcLoads": [1, 1], "NpcDelay": [1, 1], "NpcTypes": ["T", "T"]},
           {"NpcCounts": [1, 1], "NpcLoads": [1, 1], "NpcDelay": [1, 1], "NpcTypes": ["T"]}])",
       "wave 2 has fewer entries than the 2 spawners"},
  };
  for (const Case& c : cases) {
    testsupport::TempAssets assets;
    // The wave list is spliced in between two pieces of JSON. "T" is an inactive object that gives
    // the NpcTypes entries something to refer to.
    assets.Write("scenes/Bad.json", std::string(R"({"objects": [
      {"name": "T", "active": false},
      {"name": "A", "components": [{"type": "NPCSpawner", "WaveManager": "W"}]},
      {"name": "B", "components": [{"type": "NPCSpawner", "WaveManager": "W"}]},
      {"name": "W", "components": [{"type": "WaveManager", "NpcSpawners": ["A", "B"], "waves": )") +
                                         c.waves + "}]}]}");
    World w;
    EXPECT_FALSE(SceneManager::Of(w).LoadSceneNow("Bad")) << c.what;
    bool told = false;  // one error naming the file and what is wrong
    // File name and reason must stand in the same error line; finding them in two separate lines
    // does not count.
    for (const auto& l : Log::Lines())
      told |= l.level == LogLevel::Error && l.text.find("Bad.json") != std::string::npos &&
              l.text.find(c.error) != std::string::npos;
    EXPECT_TRUE(told) << c.what;
  }
}

}  // namespace
