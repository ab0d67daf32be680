// The level's music plays one loop at a time: calm from the start, the
// battle loop once an NPC shoots at the player (never for NPCs fighting each
// other), and calm again after a quiet spell, each switch faded.
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "framework/level_music.h"
#include "npc_fight_fixture.h"
#include "support/run_trace_file.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {

struct Music : npcfight::FightWorld {
  testsupport::RunTraceFile trace;
  GameObject* calm = nullptr;
  GameObject* battle = nullptr;
  game::LevelMusic* music = nullptr;

  void SetUp() override {
    FightWorld::SetUp();
    ASSERT_TRUE(trace.Open("level_music"));
    vitals->hitPoints = 100000;
    GameObject* sfx = w.CreateObject("SFXController");
    calm = Loop(sfx, "Music Calm", "audio/MusicCalm", 0.4f);
    battle = Loop(sfx, "Music Battle", "audio/MusicBattle", 0.3f);
    music = sfx->AddComponent<game::LevelMusic>();
    music->quietSeconds = 5;
    music->fadeSeconds = 1;
  }
  GameObject* Loop(GameObject* parent, const char* name, const char* clip, float volume) {
    GameObject* o = w.CreateObject(name, &parent->transform());
    auto* s = o->AddComponent<AudioSource>();
    std::string why;
    s->clip = AudioClip::Load(clip, why);
    s->loop = true;
    s->volume = volume;
    return o;
  }
  static bool Plays(GameObject* o) {
    auto* s = o->GetComponent<AudioSource>();
    return o->activeInHierarchy() && s->isPlaying() && s->volume > 0;
  }
  // The music lines so far: "cause loop".
  std::vector<std::string> Switches() {
    std::vector<std::string> out;
    for (const auto& l : testsupport::FlushedLinesOfKind(trace.path(), "music"))
      out.push_back(l["cause"].get<std::string>() + " " + l["loop"].get<std::string>());
    return out;
  }
};

TEST_F(Music, AShotAtThePlayerBringsTheBattleLoopAndQuietBringsTheCalmBack) {
  music->Begin(calm, battle);
  RunFor(0.5f);
  EXPECT_TRUE(Plays(calm));
  EXPECT_FALSE(Plays(battle)) << "one loop at a time";

  game::AI* npc = Soldier("Hunter", {0, 0, -10});
  float firstShot = -1;
  for (int i = 0; i < 600 && firstShot < 0; ++i) {
    RunFor(kFrame);
    if (music->battle()) firstShot = Now();
  }
  ASSERT_GT(firstShot, 0) << "the soldier never fired at the player";
  EXPECT_EQ(Switches(), (std::vector<std::string>{"start Music Calm", "battle Music Battle"}));
  RunFor(0.5f);
  EXPECT_TRUE(Plays(calm) && Plays(battle)) << "half way through the fade";
  EXPECT_LT(battle->GetComponent<AudioSource>()->volume, 0.3f);
  RunFor(0.6f);
  EXPECT_TRUE(Plays(battle));
  EXPECT_FALSE(calm->activeSelf()) << "faded out and off";
  EXPECT_FLOAT_EQ(battle->GetComponent<AudioSource>()->volume, 0.3f) << "back at the scene's volume";

  // While it keeps firing the battle loop stays; gone, quiet returns.
  RunFor(6);
  EXPECT_TRUE(music->battle());
  w.DestroyImmediate(&npc->gameObject());
  RunFor(5.2f + 1.1f);
  EXPECT_FALSE(music->battle());
  EXPECT_TRUE(Plays(calm));
  EXPECT_FALSE(battle->activeSelf());
  EXPECT_FLOAT_EQ(calm->GetComponent<AudioSource>()->volume, 0.4f);
  EXPECT_EQ(Switches(), (std::vector<std::string>{"start Music Calm", "battle Music Battle", "quiet Music Calm"}));

  music->End();
  EXPECT_FALSE(calm->activeSelf());
  EXPECT_FALSE(battle->activeSelf());
  EXPECT_EQ(Switches().back(), "level_end ");
}

TEST_F(Music, NpcsFightingEachOtherOrALevelWithoutABattleLoopKeepTheCalm) {
  struct Case {
    const char* what;
    bool battleLoop;
    bool atThePlayer;
  };
  const Case cases[] = {
      {"a fight between NPCs far from the player", true, false},
      {"a shot at the player in a level with one loop", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    music->Begin(calm, c.battleLoop ? battle : nullptr);
    std::vector<game::AI*> npcs;
    if (c.atThePlayer) {
      npcs.push_back(Soldier("Hunter", {0, 0, -10}));
    } else {
      player->transform().SetPosition({0, 1, 50});
      npcs.push_back(Soldier("Hostile", {-20, 0, -20}, 90));
      npcs.push_back(Soldier("Ally", {-8, 0, -20}, -90, "templates/FriendlySoldier.json"));
    }
    RunFor(8);
    const auto shots = testsupport::FlushedLinesOfKind(trace.path(), "npc_shot");
    EXPECT_FALSE(shots.empty()) << "somebody fired";
    EXPECT_FALSE(music->battle());
    EXPECT_TRUE(Plays(calm));
    EXPECT_FALSE(Plays(battle));
    for (game::AI* npc : npcs) w.DestroyImmediate(&npc->gameObject());
    player->transform().SetPosition({0, 1, 0});
    music->End();
    ASSERT_TRUE(trace.Reopen());
  }
}

}  // namespace
