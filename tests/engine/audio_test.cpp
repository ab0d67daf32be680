/*
 * Plays clips on an audio source in a simulated world and measures how long they last by counting
 * fixed 1/60 s frames, so durations are compared as whole frame counts. The timing tests build a
 * Rig, give its source a clip, start it, and step the world either by hand or through
 * FramesUntilSilent. Sound advances only as those tests call World::Frame, and the audio clock
 * they read moves with it. The last tests take clips from temporary asset files instead, checking
 * the loader's error texts and the fields a scene sets on a source.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/scene/clone.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Frames of 1/60 s until `source` stops playing (0 if it never plays; -1 if
// it still plays after `limit` frames).
int FramesUntilSilent(World& w, AudioSource& source, int limit = 1000) {
  // The frame runs before the check, so the smallest count returned is 1. The world stays advanced
  // afterwards, and a second call counts on from there.
  for (int f = 1; f <= limit; ++f) {
    w.Frame(kDt);
    if (!source.isPlaying()) return f;
  }
  return -1;
}

// A world with one silent source. The source has no clip when it is added to its active object,
// and playOnAwake is then turned off, so a test decides itself when sound starts.
struct Rig {
  World w;
  AudioSource* source;
  Rig() {
    w.Frame(kDt);
    GameObject* o = w.CreateObject("Speaker");
    source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
  }
};

struct LengthCase {
  float length, pitch, timeScale;
  // Equals length / |pitch| * 60: a 1 s clip at pitch 2 takes 30 frames, at 0.5 it takes 120. A
  // negative pitch counts by its size, so -1 also gives 60. timeScale has no part in it: 0.5 s at
  // scale 0.35 is still 30.
  int frames;  // frames until the clip is over
};

class ClipLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ClipLength, PlaysForItsLengthOverPitchInRealTime) {
  const LengthCase& c = GetParam();
  Rig r;
  r.source->clip = AudioClip::Make("Beep", c.length);
  r.source->pitch = c.pitch;
  Time::SetTimeScale(c.timeScale);
  r.source->Play();
  EXPECT_TRUE(r.source->isPlaying());
  EXPECT_EQ(FramesUntilSilent(r.w, *r.source), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Audio, ClipLength,
                         ::testing::Values(LengthCase{1, 1, 1, 60}, LengthCase{1, 2, 1, 30}, LengthCase{1, 0.5f, 1, 120},
                                           LengthCase{1, -1, 1, 60},
                                           // the time scale does not slow sound down
                                           LengthCase{1, 1, 0, 60}, LengthCase{0.5f, 1, 0.35f, 30}));

TEST(Audio, ListenerPauseHoldsEverySourceAndTheClockRunsOn) {
  Rig r;
  r.source->clip = AudioClip::Make("Music", 1);
  r.source->Play();
  // 30 frames put the 1 s clip at 0.5 s, the position that must survive the pause.
  for (int i = 0; i < 30; ++i) r.w.Frame(kDt);
  AudioListener::SetPause(true);
  const double clock = Time::audioTime();
  // 120 frames are 2 s, longer than the clip, so a pause that let the source run on would show up
  // as a finished clip.
  for (int i = 0; i < 120; ++i) r.w.Frame(kDt);
  // A listener pause leaves isPlaying() true, whereas the source's own Pause() makes it false.
  EXPECT_TRUE(r.source->isPlaying());
  EXPECT_NEAR(r.source->time(), 0.5, 1e-4);
  EXPECT_NEAR(Time::audioTime() - clock, 2.0, 1e-6);
  AudioListener::SetPause(false);
  // The other half of the clip is left: 0.5 s, or 30 frames.
  EXPECT_EQ(FramesUntilSilent(r.w, *r.source), 30);
}

TEST(Audio, PauseStopLoopAndDeactivation) {
  Rig r;
  r.source->clip = AudioClip::Make("Loop", 0.5f);
  r.source->loop = true;
  r.source->Play();
  // 300 frames are 5 s, ten lengths of the clip, so only looping can keep it playing to the limit.
  EXPECT_EQ(FramesUntilSilent(r.w, *r.source, 300), -1);

  r.source->Pause();
  EXPECT_FALSE(r.source->isPlaying());
  EXPECT_TRUE(r.source->isPaused());
  // The position is read after Pause(), since it depends on where in the loop the frames above
  // ended. The ten frames that follow must not move it.
  const float held = r.source->time();
  for (int i = 0; i < 10; ++i) r.w.Frame(kDt);
  EXPECT_FLOAT_EQ(r.source->time(), held);
  r.source->UnPause();
  EXPECT_TRUE(r.source->isPlaying());

  r.source->Stop();
  EXPECT_FALSE(r.source->isPlaying());

  r.source->Play();
  // Deactivating the object silences even a looping source, which would otherwise not end by
  // itself.
  r.source->gameObject().SetActive(false);
  EXPECT_FALSE(r.source->isPlaying());
  r.source->Play();  // an inactive source does not play
  EXPECT_FALSE(r.source->isPlaying());
}

TEST(Audio, OneShotsOverlapAndCountAsPlaying) {
  Rig r;
  r.source->clip = AudioClip::Make("Engine", 0.25f);
  auto boom = AudioClip::Make("Boom", 1);
  r.source->PlayOneShot(boom);
  // Uses up half of the first one-shot, so the two overlap with different ends.
  for (int i = 0; i < 30; ++i) r.w.Frame(kDt);
  r.source->PlayOneShot(boom, 0.5f);
  // The source's own clip plays beside the one-shots and is not in oneShotCount(). At 0.25 s it
  // ends after 15 frames, so the longest one-shot decides when the source falls silent.
  r.source->Play();
  EXPECT_EQ(r.source->oneShotCount(), 2);
  // The first one-shot ends 30 frames on, the second 60 frames on.
  EXPECT_EQ(FramesUntilSilent(r.w, *r.source), 60);

  r.source->PlayOneShot(boom);
  // Stop() ends one-shots too, not just the source's own clip.
  r.source->Stop();
  EXPECT_FALSE(r.source->isPlaying());
}

TEST(Audio, PlayScheduledStartsOnTheAudioClock) {
  Rig r;
  r.source->clip = AudioClip::Make("Shot", 0.1f);
  // Given on the audio clock, not as a delay: half a second ahead is 30 frames from now.
  const double start = Time::audioTime() + 0.5;
  r.source->PlayScheduled(start);
  // A source waiting for its scheduled start already counts as playing, so isPlaying() alone can't
  // tell waiting from sounding; time() stays 0 meanwhile.
  EXPECT_TRUE(r.source->isPlaying());
  for (int i = 0; i < 29; ++i) r.w.Frame(kDt);
  EXPECT_FLOAT_EQ(r.source->time(), 0);
  r.w.Frame(kDt);  // the clock reaches the start
  EXPECT_TRUE(r.source->isPlaying());
  // The frame that reaches the start uses up none of the clip: 0.1 s still takes 6 full frames.
  EXPECT_EQ(FramesUntilSilent(r.w, *r.source), 6);
}

TEST(Audio, PlayOnAwakePlaysWhenEnabled) {
  World w;
  GameObject* o = w.CreateObject("Radio");
  // The object is switched off before the component is added, so the clip is in place by the time
  // the source first becomes active. playOnAwake is left at its default.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = AudioClip::Make("Song", 10);
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST(Audio, ClipFilesLoadOrSayWhatIsWrong) {
  testsupport::TempAssets assets;
  assets.Write("audio/Win.json", R"({"length": 2.5})");
  std::string why;
  // The path has no extension, yet finds the .json file. The clip keeps the path as asked for and
  // takes its name from the last part.
  auto clip = AudioClip::Load("audio/Win", why);
  ASSERT_TRUE(clip) << why;
  EXPECT_EQ(clip->name, "Win");
  EXPECT_EQ(clip->path, "audio/Win");
  EXPECT_FLOAT_EQ(clip->length, 2.5f);

  struct Bad {
    const char* file;
    const char* content;
    const char* says;
  };
  // Each message must hold both the file's path and the reason, so that a bad asset can be found
  // from the text alone.
  for (const Bad& b : {Bad{"audio/Neg.json", R"({"length": -1})", "must be 0 or more"},
                       Bad{"audio/Text.json", R"({"length": "long"})", "must be a number"},
                       Bad{"audio/Extra.json", R"({"length": 1, "lenght": 2})", "unknown key \"lenght\""},
                       Bad{"audio/Broken.json", R"({"length": )", "expected a JSON object"},
                       // Sound files are clips now (a damaged one is a silent clip, see
                       // audio_clip_test); other kinds of file are still refused.
                       Bad{"audio/Notes.txt", "la la", "expected a .wav or .ogg sound file or a .json clip descriptor"}}) {
    assets.Write(b.file, b.content);
    // Emptied each time, so a message left by the previous case can't satisfy the checks.
    why.clear();
    EXPECT_FALSE(AudioClip::Load(b.file, why)) << b.file;
    EXPECT_NE(why.find(b.file), std::string::npos) << why;
    EXPECT_NE(why.find(b.says), std::string::npos) << why;
  }
  why.clear();
  EXPECT_FALSE(AudioClip::Load("audio/Missing", why));
  EXPECT_NE(why.find("audio/Missing"), std::string::npos) << why;
}

TEST(Audio, SceneSourcesReadTheirClipAndSettings) {
  testsupport::TempAssets assets;
  assets.Write("audio/Alarm.json", R"({"length": 3})");
  // Siren is valid in both scenes; only the second object here, whose clip was never written,
  // separates the failing scene from the good one.
  assets.Write("scenes/AudioFields.json", R"({"objects": [
    {"name": "Siren", "components": [{"type": "AudioSource", "clip": "audio/Alarm", "volume": 0.5,
      "pitch": 1.5, "priority": 64, "loop": true, "playOnAwake": true, "spatialBlend": 1,
      "rolloffMode": "Linear"}]},
    {"name": "Bad", "components": [{"type": "AudioSource", "clip": "audio/None"}]}]})");
  assets.Write("scenes/AudioFieldsGood.json", R"({"objects": [
    {"name": "Siren", "components": [{"type": "AudioSource", "clip": "audio/Alarm", "volume": 0.5,
      "pitch": 1.5, "priority": 64, "loop": true, "playOnAwake": true, "spatialBlend": 1,
      "rolloffMode": "Linear"}]}]})");
  RegisterEngineTypes();
  World w;
  EXPECT_FALSE(engine::SceneManager::Of(w).LoadSceneNow("AudioFields"));  // the missing clip fails the load
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("AudioFieldsGood"));
  auto* s = w.FindByPath("Siren")->GetComponent<AudioSource>();
  ASSERT_TRUE(s->clip);
  EXPECT_EQ(s->clip->name, "Alarm");
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_FLOAT_EQ(s->pitch, 1.5f);
  EXPECT_EQ(s->priority, 64);
  EXPECT_TRUE(s->loop);
  EXPECT_EQ(s->rolloffMode, AudioRolloff::Linear);
  EXPECT_TRUE(s->isPlaying());  // played on awake
  // A copy keeps the clip.
  GameObject* copy = engine::Instantiate(s->gameObject());
  EXPECT_EQ(copy->GetComponent<AudioSource>()->clip->name, "Alarm");
}

}  // namespace
